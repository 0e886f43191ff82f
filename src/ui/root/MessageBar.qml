import QtQuick
import Tarvik.Controls
import Tarvik.Root
import Tarvik.Theme

// The message bar at the bottom of the window, above every page: the message's text, its button
// when it has one, and a close icon. It closes by itself when its time runs out.
Item {
    id: host

    MessageBarLogic { id: logic }

    Binding {
        target: FloatingArea
        property: "lift"
        value: bar.visible ? bar.height + bar.anchors.bottomMargin : 0
    }

    Rectangle {
        id: bar
        objectName: "messageBar"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: logic.text
        visible: logic.shown
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 640)
        height: Math.max(48, message.implicitHeight + 28)
        radius: 4
        color: logic.tone === MessageBarLogic.Error ? Theme.error
             : logic.tone === MessageBarLogic.Success ? MyColors.successBar : Theme.inverseSurface
        z: 300

        readonly property color foreground: logic.tone === MessageBarLogic.Error ? Theme.onError
                                          : logic.tone === MessageBarLogic.Success ? MyColors.onColorFill
                                          : Theme.inverseOnSurface

        Timer {
            id: timeout
            interval: logic.durationMs
            running: logic.shown
            onTriggered: logic.closed(logic.bar, false)
        }
        Connections {
            target: logic
            function onBarChanged() { timeout.restart() }
        }

        Text {
            id: message
            objectName: "messageBarText"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: action.visible ? action.left : close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: logic.text
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: bar.foreground
        }
        TextButton {
            id: action
            objectName: "messageBarAction"
            visible: logic.label !== ""
            anchors.right: close.left
            anchors.verticalCenter: parent.verticalCenter
            text: logic.label
            contentColor: logic.tone === MessageBarLogic.Plain ? Theme.inversePrimary : bar.foreground
            // A click leaves the focus with the page, whose Escape still goes back.
            focusPolicy: Qt.TabFocus
            onClicked: logic.actionPressed(logic.bar)
        }
        IconButton {
            id: close
            objectName: "messageBarClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconColor: bar.foreground
            tooltip: "Zavřít"
            focusPolicy: Qt.TabFocus
            onClicked: logic.closed(logic.bar, true)
        }
        // A swipe to the side closes the bar as its close icon does.
        DragHandler {
            id: swipe
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (!active && Math.abs(translation.x) > 80)
                    logic.closed(logic.bar, true)
            }
        }
    }
}
