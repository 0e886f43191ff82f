import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Root
import Tarvik.State
import Tarvik.Theme

// Stands in for the home screen while this device adopts its user's data from the server; on a
// failure it offers a retry and the change of login.
Rectangle {
    id: hold
    objectName: "holdScreen"
    color: Theme.surface

    RootLogic { id: logic }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 48
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 520)
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "cloud_sync"
            size: 96
            color: Theme.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tarvik 2"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font: Theme.headlineSmall
            color: Theme.onSurface
        }
        Text {
            objectName: "holdBusyText"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            visible: logic.holdError === ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Aktualizuji uživatelská data…"
            font.family: Theme.bodyLarge.family
            font.pixelSize: 16
            color: Theme.onSurface
        }
        Text {
            objectName: "holdErrorText"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            visible: logic.holdError !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: logic.holdError
            font: Theme.bodyLarge
            color: Theme.error
        }
        TextButton {
            objectName: "holdRetry"
            visible: logic.holdError !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            outlined: true
            text: "Pokračovat"
            onClicked: AppCubit.syncNow()
        }
        TextButton {
            objectName: "holdChangeLogin"
            visible: logic.holdError !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Změnit přihlašovací údaje"
            onClicked: Navigator.open("/edit_username/", {
                username: AppCubit.username,
                title: "Upravit přihlašovací údaje",
                editing: true
            })
        }
    }
}
