import QtQuick
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// The yearly limit of a catalogue in whole crowns; answers with the field's text, which the caller
// reads. An empty field or 0 switches the limit off.
TarvikDialog {
    id: dialog
    objectName: "dialogTOLimit"
    title: "Limit " + (args.jmeno ?? "")
    preferredWidth: 440

    readonly property bool fits: ValueDialogs.toLimitFits(field.text)

    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }

    Column {
        spacing: 0
        Text {
            width: dialog.availableWidth
            text: ValueDialogs.toLimitDescription(dialog.args.jmeno ?? "")
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 10 }
        Text {
            width: dialog.availableWidth
            text: "Limit nic nezakazuje — objednávku nad limit lze normálně uložit i odeslat, jen se zvýrazní."
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 15 }
        OutlinedTextField {
            id: field
            objectName: "toLimitField"
            width: dialog.availableWidth
            label: "Limit v Kč"
            hint: "0 = bez limitu"
            text: dialog.args.initial ?? ""
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            inputMethodHints: Qt.ImhDigitsOnly
            FormKeys.mainButton: okButton
        }
        Item { width: 1; height: 10 }
        Text {
            id: liveLine
            objectName: "toLimitLine"
            width: dialog.availableWidth
            text: ValueDialogs.toLimitLiveLine(field.text)
            font: Theme.bodyLarge
            color: dialog.fits ? Theme.onSurface : Theme.error
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 5 }
        TextButton {
            objectName: "toLimitOff"
            text: "Vypnout limit"
            onClicked: field.text = ""
        }
    }

    buttons: [
        TextButton {
            id: okButton
            objectName: "dialogOk"
            text: "OK"
            enabled: dialog.fits
            onClicked: dialog.answer(field.text)
        },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
