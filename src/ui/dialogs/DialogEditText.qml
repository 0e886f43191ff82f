import QtQuick
import Tarvik.Controls

// A free text of any number of lines; "OK" answers with it as it stands, also when empty.
TarvikDialog {
    id: dialog
    objectName: "dialogEditText"
    title: args.title ?? ""
    preferredWidth: 480

    onOpened: {
        field.forceActiveFocus()
        field.cursorPosition = field.length
    }

    Column {
        topPadding: 8
        OutlinedTextArea {
            id: field
            objectName: "editTextField"
            width: dialog.availableWidth
            label: dialog.args.label ?? ""
            hint: dialog.args.hint ?? ""
            text: dialog.args.text ?? ""
            FormKeys.mainButton: okButton
        }
    }

    buttons: [
        TextButton { id: okButton; objectName: "dialogOk"; text: "OK"; onClicked: dialog.answer(field.text) },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
