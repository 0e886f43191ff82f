import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tarvik.Theme

// The modal progress dialog: a spinner and a text; it closes only when its work ends.
TarvikDialog {
    id: dialog
    objectName: "progressDialog"
    closePolicy: T.Popup.NoAutoClose
    property string text

    contentItem: Row {
        spacing: 24
        BusyIndicator {
            running: dialog.visible
            Material.accent: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: dialog.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.bodyLarge
            color: Theme.onSurface
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, 360)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
