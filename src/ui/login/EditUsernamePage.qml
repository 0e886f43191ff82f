import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Login
import Tarvik.Navigation
import Tarvik.Theme

// The login of the server account: the first-run screen (editing false), or the page that changes
// the login (editing true, the route "/edit_username/"). args: {username, title, editing}.
TarvikPage {
    id: page
    objectName: "editUsernamePage"

    title: args.title !== undefined ? args.title : "Tarvik 2"
    guarded: true
    backButtonCancels: true
    appBar.showBack: logic.editing
    appBar.backIcon: "close"
    appBar.backTooltip: "Zrušit Úpravy"

    onBackRequested: (cancelled) => logic.leave(cancelled)

    EditUsernameLogic {
        id: logic
        startUsername: page.args.username !== undefined ? page.args.username : ""
        editing: page.args.editing === true
        username: nameField.text
        password: passwordField.text
        topmost: page.StackView.view === null || page.StackView.status === StackView.Active
        onLeaveAllowed: (cancelled) => {
            if (cancelled)
                page.close(false)
            else
                page.leave()
        }
        onCloseRequested: (result) => page.close(result)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(column.implicitHeight + 16 + (logic.editing ? 0 : 24), height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: 8
            width: Math.min(scroller.width - 16, 560)
            spacing: 0

            Item { width: 1; height: 10; visible: !logic.editing }
            Text {
                objectName: "loginWelcome"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                visible: !logic.editing
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Vítá Vás program Tarvik 2.\n\nZadejte prosím své přihlašovací údaje!"
                font.family: Theme.bodyLarge.family
                font.pixelSize: 20
                color: Theme.onSurface
            }
            Item { width: 1; height: 10; visible: !logic.editing }
            Item { width: 1; height: 10 }
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "person"
                size: 128
                color: Theme.onSurfaceVariant
            }
            Item { width: 1; height: 20 }
            OutlinedTextField {
                id: nameField
                objectName: "usernameField"
                width: parent.width
                label: "Uživatelské jméno"
                text: page.args.username !== undefined ? page.args.username : ""
                focus: true
            }
            Item { width: 1; height: 10 }
            OutlinedTextField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                label: "Heslo"
                echoMode: TextInput.Password
                passwordCharacter: "•"
                FormKeys.mainButton: saveButton
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            }
            Item { width: 1; height: statusRow.visible ? 12 : 0 }
            Row {
                id: statusRow
                objectName: "loginStatus"
                Accessible.role: Accessible.AlertMessage
                Accessible.name: logic.statusText
                visible: logic.statusText !== ""
                width: parent.width
                spacing: 8
                readonly property color tone: logic.statusMuted
                    ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38) : Theme.error
                Icon {
                    name: logic.statusIcon
                    size: 20
                    color: statusRow.tone
                }
                Text {
                    objectName: "loginStatusText"
                    width: parent.width - 28
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: logic.statusText
                    font: Theme.bodyMedium
                    color: statusRow.tone
                }
            }
            Item { width: 1; height: 10; visible: !logic.editing }
            Item { width: 1; height: 8 }
            TextButton {
                objectName: "loginSave"
                id: saveButton
                anchors.horizontalCenter: parent.horizontalCenter
                outlined: true
                text: logic.editing ? "Uložit" : "Pokračovat"
                enabled: logic.mainEnabled
                onClicked: logic.save()
            }
            Item { width: 1; height: 8 + 40 + 8 }
            ResetButton {
                objectName: "loginReset"
                anchors.horizontalCenter: parent.horizontalCenter
                outlined: true
                text: "Zapomenuté heslo?"
                enabled: logic.resetEnabled
                onClicked: logic.resetPassword()
            }
            Item { width: 1; height: 8 }
        }

        Text {
            objectName: "loginVersion"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            visible: !logic.editing
            anchors.horizontalCenter: parent.horizontalCenter
            y: scroller.contentHeight - height - 8
            text: logic.versionText
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
        }
    }
}
