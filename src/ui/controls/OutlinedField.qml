import QtQuick
import Tarvik.Theme

// The outline and floating label of an outlined text field; the label sits in the outline's top
// edge when the field has focus or text, else inside it.
Item {
    id: frame

    property string label
    property bool active
    property bool floating
    property color surfaceColor: Theme.surfaceContainerHigh
    property real contentTop: 16

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: frame.active ? 2 : 1
        border.color: frame.active ? Theme.primary : Theme.outline
    }

    Rectangle {
        visible: frame.floating && frame.label !== ""
        // The gap in the outline behind the floating label.
        x: 12
        y: -2
        width: labelText.implicitWidth + 8
        height: 5
        color: frame.surfaceColor
    }

    Text {
        id: labelText
        text: frame.label
        x: 16
        y: frame.floating ? -height / 2 : frame.contentTop
        font: frame.floating ? Theme.bodySmall : Theme.bodyLarge
        color: frame.active ? Theme.primary : Theme.onSurfaceVariant
        Behavior on y { NumberAnimation { duration: 120 } }
    }
}
