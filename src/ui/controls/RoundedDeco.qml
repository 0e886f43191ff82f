import QtQuick

// An icon button on a filled circle of `color`.
Item {
    id: deco

    property color color
    default property alias button: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: deco.color
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
