import QtQuick
import Tarvik.Controls
import Tarvik.Theme

// A question: the yes button first, then the no button.
TarvikDialog {
    id: dialog
    objectName: "askYesNoDialog"
    title: args.title ?? ""
    preferredWidth: Math.max(titleMetrics.advanceWidth, textMetrics.advanceWidth, 200) + 48

    TextMetrics { id: titleMetrics; font: Theme.headlineSmall; text: dialog.title }
    TextMetrics { id: textMetrics; font: Theme.bodyMedium; text: dialog.args.body ?? "" }

    contentItem: Text {
        text: dialog.args.body ?? ""
        Accessible.role: Accessible.StaticText
        Accessible.name: text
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
