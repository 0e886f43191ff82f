import QtQuick
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// The discount of an order, with the price before and after it.
TarvikDialog {
    id: dialog
    objectName: "dialogSleva"

    readonly property int minSleva: args.minSleva ?? 0
    readonly property int maxSleva: args.maxSleva ?? 40
    property int sleva: args.sleva ?? 0
    readonly property var lines: ValueDialogs.slevaLines(args.cena ?? 0, sleva)

    title: ValueDialogs.slevaTitle(sleva)

    contentItem: Column {
        spacing: 0
        Text { objectName: "slevaCena"; text: dialog.lines[0]; font: Theme.bodyLarge; color: Theme.onSurface }
        Item { width: 1; height: 10 }
        Text { objectName: "slevaSleva"; text: dialog.lines[1]; font: Theme.bodyLarge; color: Theme.onSurface }
        Item { width: 1; height: 5 }
        Text { objectName: "slevaPoSleve"; text: dialog.lines[2]; font: Theme.bodyLarge; color: Theme.onSurface }
        Item { width: 1; height: 5 }
        ValueSlider {
            width: dialog.availableWidth
            range: ValueDialogs.slevaRange(dialog.sleva, dialog.minSleva, dialog.maxSleva)
            value: dialog.sleva
            accessibleName: dialog.title
            FormKeys.mainButton: okButton
            onMoved: (position) => dialog.sleva = ValueDialogs.slevaFromSlider(position, dialog.minSleva,
                                                                                dialog.maxSleva)
        }
        Item { width: 1; height: 5 }
        QuickButtons {
            values: ValueDialogs.slevaQuick(dialog.maxSleva)
            onPicked: (value) => dialog.sleva = value
        }
    }

    buttons: [
        TextButton { id: okButton; objectName: "dialogOk"; text: "OK"; onClicked: dialog.answer(dialog.sleva) },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
