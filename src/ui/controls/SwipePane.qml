pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Theme

// A tile that reveals a pane of actions when swiped from `side` (Qt.LeftEdge: dragged to the
// right). The pane takes `paneFraction` of the tile's width, its actions share it; each action is
// {iconName, color, tooltip, run} and closes the pane when used.
SwipeDelegate {
    id: tile

    property int side: Qt.LeftEdge
    property real paneFraction: 1 / 3
    property var actions: []
    property color color: Theme.surface
    default property alias content: holder.data

    padding: 0
    hoverEnabled: true
    Accessible.name: text

    background: Rectangle { color: tile.color }
    contentItem: holder

    Item {
        id: holder
        implicitHeight: childrenRect.height
    }

    Component {
        id: pane
        Row {
            width: tile.width * tile.paneFraction
            height: tile.height
            Repeater {
                model: tile.actions
                delegate: Rectangle {
                    id: action
                    required property var modelData
                    width: tile.width * tile.paneFraction / Math.max(tile.actions.length, 1)
                    height: tile.height
                    color: modelData.color
                    // The delegate takes the pointer itself and reports a tap on its pane here.
                    SwipeDelegate.onClicked: action.trigger()
                    function trigger() {
                        tile.swipe.close()
                        action.modelData.run()
                    }
                    Icon {
                        anchors.centerIn: parent
                        name: action.modelData.iconName
                        size: 32
                        color: MyColors.onColorFill
                    }
                    AbstractButton {
                        objectName: "swipeAction_" + action.modelData.iconName
                        anchors.fill: parent
                        Accessible.name: action.modelData.tooltip
                        ToolTip.visible: hovered
                        ToolTip.text: action.modelData.tooltip
                        ToolTip.delay: 500
                        hoverEnabled: true
                        onClicked: action.trigger()
                    }
                }
            }
        }
    }

    swipe.left: side === Qt.LeftEdge ? pane : null
    swipe.right: side === Qt.RightEdge ? pane : null
}
