import QtQuick
import Tarvik.Controls
import Tarvik.Dialogs

// A wholesaler's margin.
TarvikDialog {
    id: dialog
    objectName: "dialogMarze"

    readonly property int max: args.max ?? 100
    property int marze: args.marze ?? 0

    title: ValueDialogs.marzeTitle(marze)

    contentItem: Column {
        spacing: 5
        topPadding: 5
        ValueSlider {
            width: dialog.availableWidth
            range: ValueDialogs.marzeRange(dialog.max)
            value: dialog.marze
            endLabels: false
            accessibleName: dialog.title
            FormKeys.mainButton: okButton
            onMoved: (position) => dialog.marze = ValueDialogs.marzeFromSlider(position, dialog.max)
        }
        QuickButtons {
            values: ValueDialogs.marzeQuick(dialog.max)
            onPicked: (value) => dialog.marze = value
        }
    }

    buttons: [
        TextButton { id: okButton; objectName: "dialogOk"; text: "OK"; onClicked: dialog.answer(dialog.marze) },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
