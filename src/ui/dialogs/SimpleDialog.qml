import QtQuick
import Tarvik.Controls
import Tarvik.Theme

// A message with the one button "OK!" (args.button names another).
TarvikDialog {
    id: dialog
    objectName: "simpleDialog"
    title: args.title ?? ""
    preferredWidth: Math.max(titleMetrics.advanceWidth, textMetrics.advanceWidth, 0) + 48

    TextMetrics { id: titleMetrics; font: Theme.headlineSmall; text: dialog.title }
    TextMetrics { id: textMetrics; font: Theme.bodyMedium; text: dialog.args.message ?? "" }

    contentItem: Text {
        text: dialog.args.message ?? ""
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    buttons: TextButton {
        objectName: "simpleDialogOk"
        text: dialog.args.button ?? "OK!"
        onClicked: dialog.answer(true)
    }
}
