import QtQuick
import Tarvik.Controls

// A whole number; answers with the field's text, which the caller reads as a number.
TarvikDialog {
    id: dialog
    objectName: "dialogEditNumber"
    title: args.title ?? ""
    preferredWidth: 360

    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }

    Column {
        topPadding: 8
        OutlinedTextField {
            id: field
            objectName: "editNumberField"
            width: dialog.availableWidth
            label: dialog.args.label ?? ""
            text: dialog.args.initial ?? ""
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            inputMethodHints: Qt.ImhDigitsOnly
            FormKeys.mainButton: okButton
        }
    }

    buttons: [
        TextButton { id: okButton; objectName: "dialogOk"; text: "OK"; onClicked: dialog.answer(field.text) },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
