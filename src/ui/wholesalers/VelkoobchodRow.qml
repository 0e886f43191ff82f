pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Theme
import Tarvik.Wholesalers

// One wholesaler of the list: a card with its name, its margin and e-mail, and a drag handle at its
// end; swiped toward its start it shows the delete action.
Item {
    id: row

    required property int index
    required property string jmeno
    required property string subtitle
    required property ReorderList list

    signal tapped()
    signal deleteRequested()

    readonly property real pitch: height + list.spacing
    readonly property bool lifted: list.takenRow === index

    width: list.width
    height: card.height + 8
    z: lifted ? 2 : 0
    transform: Translate {
        y: row.list.offsetOf(row.index)
        Behavior on y {
            enabled: row.list.dragging && !row.lifted
            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
        }
    }

    Rectangle {
        id: card
        objectName: "velkoobchodCard_" + row.jmeno
        x: (row.width - width) / 2
        y: 4
        width: Math.min(row.width - 16, 720)
        height: 72
        radius: 12
        color: row.lifted ? Theme.surfaceContainerHighest : Theme.surfaceContainerLow
        border.color: Theme.outlineVariant
        border.width: row.lifted ? 0 : 1
        clip: true

        SwipeDelegate {
            id: tile
            objectName: "velkoobchodTile_" + row.jmeno
            anchors.fill: parent
            Accessible.name: row.jmeno
            Accessible.description: row.subtitle
            padding: 0
            onClicked: {
                if (swipe.position !== 0)
                    swipe.close()
                else
                    row.tapped()
            }

            background: Rectangle {
                radius: 12
                color: tile.down ? Theme.surfaceContainerHigh : (row.lifted ? Theme.surfaceContainerHighest
                                                                           : Theme.surfaceContainerLow)
            }

            contentItem: SwipeBar {
                Item {
                    anchors.fill: parent

                    Column {
                        anchors.left: parent.left
                        anchors.leftMargin: 24
                        anchors.right: parent.right
                        anchors.rightMargin: 64
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.jmeno
                            font: Theme.titleMedium
                            color: Theme.onSurface
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: row.subtitle
                            font: Theme.bodyMedium
                            color: Theme.onSurfaceVariant
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            swipe.right: Rectangle {
                objectName: "velkoobchodDelete_" + row.jmeno
                width: tile.width / 6
                height: tile.height
                color: MyColors.destructive
                Accessible.role: Accessible.Button
                Accessible.name: "Odstranit " + row.jmeno
                // The delegate takes the presses of its swipe items and reports them here.
                SwipeDelegate.onClicked: {
                    tile.swipe.close()
                    row.deleteRequested()
                }

                Icon {
                    anchors.centerIn: parent
                    name: "delete_forever"
                    size: 32
                    color: MyColors.onColorFill
                }
            }
        }

        // The handle stands above the swipe, so that dragging it moves the row instead.
        MouseArea {
            id: handle
            objectName: "velkoobchodHandle_" + row.jmeno
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 56
            visible: tile.swipe.position === 0
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            preventStealing: true
            Accessible.role: Accessible.Button
            Accessible.name: "Přesunout " + row.jmeno

            property real startY: 0
            onPressed: (mouse) => {
                startY = mapToItem(row.list, mouse.x, mouse.y).y
                row.list.take(row.index, row.pitch)
            }
            onPositionChanged: (mouse) => row.list.dragBy(mapToItem(row.list, mouse.x, mouse.y).y - startY)
            onReleased: row.list.drop()
            onCanceled: row.list.drop()

            Icon {
                anchors.centerIn: parent
                name: "drag_handle"
                size: 24
                color: Theme.onSurfaceVariant
            }
        }
    }
}
