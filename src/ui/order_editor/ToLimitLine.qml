import QtQuick
import Tarvik.Controls
import Tarvik.Theme

// The yearly limit's line under the catalogue tile: what is left of the limit, or by how much it is
// exceeded (in red). Takes no room while there is no line to show.
Item {
    id: line

    property bool shown: false
    property string text
    property bool exceeded: false

    visible: shown
    implicitHeight: shown ? Math.max(icon.height, label.implicitHeight) + 6 : 0

    Icon {
        id: icon
        x: 16
        name: line.exceeded ? "warning" : "savings"
        size: 18
        color: line.exceeded ? MyColors.urgent : Theme.onSurface
    }
    Text {
        id: label
        objectName: "toLimitText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        text: line.text
        font.family: Theme.bodySmall.family
        font.pixelSize: Theme.bodySmall.pixelSize
        font.weight: line.exceeded ? Font.Bold : Theme.bodySmall.weight
        color: line.exceeded ? MyColors.urgent : Theme.onSurface
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
