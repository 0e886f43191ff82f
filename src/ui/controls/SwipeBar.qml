import QtQuick
import Tarvik.Theme

// A tile that opens actions when swiped, marked by a bar 4 × 40 at its left edge.
Item {
    id: tile

    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 40
        radius: 2
        color: MyColors.swipeHint
    }
}
