import QtQuick
import Tarvik

// A question: the yes button first, then the no button.
TarvikDialog {
    id: dialog
    objectName: "askYesNoDialog"
    title: args.title ?? ""

    contentItem: Text {
        text: dialog.args.body ?? ""
        visible: text !== ""
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    buttons: [
        TextButton {
            objectName: "askYes"
            text: dialog.args.yesLabel ?? ""
            onClicked: dialog.answer(true)
        },
        TextButton {
            objectName: "askNo"
            text: dialog.args.noLabel ?? ""
            onClicked: dialog.answer(false)
        }
    ]
}
