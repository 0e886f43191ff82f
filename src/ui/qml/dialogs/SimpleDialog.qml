import QtQuick
import Tarvik

// A message with the one button "OK!".
TarvikDialog {
    id: dialog
    objectName: "simpleDialog"
    title: args.title ?? ""

    contentItem: Text {
        text: dialog.args.message ?? ""
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    buttons: TextButton {
        objectName: "simpleDialogOk"
        text: "OK!"
        onClicked: dialog.answer(true)
    }
}
