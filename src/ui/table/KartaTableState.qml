import QtQuick
import QtQuick.Controls.Material
import Tarvik.Theme

// A state cell: a bar filling the cell, green when the flag is set, grey when not; the label as tooltip.
Item {
    id: cell

    property bool flag
    property string label

    implicitHeight: 24
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 2
        color: cell.flag ? MyColors.flagSet : MyColors.flagUnset
    }

    HoverHandler { id: hover }
    ToolTip.visible: label !== "" && hover.hovered
    ToolTip.text: label
    ToolTip.delay: 500
}
