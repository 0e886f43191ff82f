import QtQuick
import Tarvik.Theme

// A Material icon by its ligature name ("add", "percent"), drawn with the Material Icons font.
Text {
    id: icon

    property string name
    property real size: 24

    text: name
    width: size
    height: size
    font.family: Theme.iconFamily
    font.pixelSize: size
    color: Theme.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
