import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.DbFailure
import Tarvik.Theme

// Stands in for every other screen while the program's database cannot be opened: what happened,
// with the file's path, what is safe, and the ways on. Enter presses the first button.
Rectangle {
    id: failureScreen
    objectName: "dbFailureScreen"

    required property DbFailureLogic logic

    color: Theme.surface

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 96
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            y: 48
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 48, 600)
            spacing: 16

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: failureScreen.logic.canStartOver ? "broken_image" : "lock"
                size: 72
                color: Theme.error
            }
            Text {
                objectName: "dbFailureTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: failureScreen.logic.title
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                font: Theme.headlineSmall
                color: Theme.onSurface
            }
            Text {
                objectName: "dbFailureLead"
                width: parent.width
                wrapMode: Text.Wrap
                text: failureScreen.logic.lead
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Rectangle {
                width: parent.width
                height: placeText.implicitHeight + 24
                radius: 8
                color: Theme.surfaceContainerHigh
                TextEdit {
                    id: placeText
                    objectName: "dbFailurePlace"
                    anchors.fill: parent
                    anchors.margins: 12
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: failureScreen.logic.place
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.family: "monospace"
                    font.pixelSize: Theme.bodyMedium.pixelSize
                    color: Theme.onSurface
                    selectionColor: Theme.primary
                    selectedTextColor: Theme.onPrimary
                }
            }
            Text {
                objectName: "dbFailureSafety"
                width: parent.width
                wrapMode: Text.Wrap
                text: failureScreen.logic.safety
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                objectName: "dbFailureAdvice"
                width: parent.width
                wrapMode: Text.Wrap
                text: failureScreen.logic.advice
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
            Text {
                objectName: "dbFailureActionError"
                visible: text !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: failureScreen.logic.actionError
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                font: Theme.bodyLarge
                color: Theme.error
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                TextButton {
                    id: startOverButton
                    objectName: "dbFailureStartOver"
                    visible: failureScreen.logic.canStartOver
                    enabled: !failureScreen.logic.busy
                    fillColor: Theme.primary
                    contentColor: Theme.onPrimary
                    text: "Začít znovu"
                    onClicked: failureScreen.logic.startOver()
                }
                TextButton {
                    id: retryButton
                    objectName: "dbFailureRetry"
                    enabled: !failureScreen.logic.busy
                    // The main button where starting over is not offered.
                    outlined: failureScreen.logic.canStartOver
                    fillColor: outlined ? "transparent" : Theme.primary
                    contentColor: outlined ? Theme.primary : Theme.onPrimary
                    text: "Zkusit znovu"
                    onClicked: failureScreen.logic.tryAgain()
                }
            }
            BusyIndicator {
                objectName: "dbFailureBusy"
                anchors.horizontalCenter: parent.horizontalCenter
                running: failureScreen.logic.busy
                visible: running
                Accessible.name: "Pracuji…"
            }
            Text {
                objectName: "dbFailureDetail"
                width: parent.width
                wrapMode: Text.Wrap
                text: failureScreen.logic.detail
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
        }
    }

    Keys.onReturnPressed: logic.chooseMain()
    Keys.onEnterPressed: logic.chooseMain()
    Component.onCompleted: forceActiveFocus()
}
