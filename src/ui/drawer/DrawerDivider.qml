import QtQuick
import Tarvik.Theme

// A divider of the drawer: a line 2 thick, kept 20 from either side.
Item {
    implicitHeight: 16

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        height: 2
        color: Theme.outlineVariant
    }
}
