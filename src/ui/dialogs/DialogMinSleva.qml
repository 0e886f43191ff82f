import QtQuick
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// The lowest discount orders may carry, that is the largest surcharge.
TarvikDialog {
    id: dialog
    objectName: "dialogMinSleva"

    property int minSleva: args.minSleva ?? 0

    title: "Nastavení slevy"

    contentItem: Column {
        spacing: 0
        Text {
            width: dialog.availableWidth
            text: "Nastavit limit záporné slevy (zdražení), která je povolena v objednávkách."
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 15 }
        Text {
            objectName: "minSlevaState"
            text: ValueDialogs.minSlevaStateLine(dialog.minSleva)
            font: Theme.bodyLarge
            color: Theme.onSurface
        }
        Item { width: 1; height: 5 }
        ValueSlider {
            width: dialog.availableWidth
            range: ValueDialogs.minSlevaRange(dialog.minSleva)
            value: dialog.minSleva
            accessibleName: dialog.title
            FormKeys.mainButton: okButton
            onMoved: (position) => dialog.minSleva = ValueDialogs.minSlevaFromSlider(position)
        }
        Item { width: 1; height: 5 }
        QuickButtons {
            values: ValueDialogs.minSlevaQuick()
            onPicked: (value) => dialog.minSleva = value
        }
    }

    buttons: [
        TextButton { id: okButton; objectName: "dialogOk"; text: "OK"; onClicked: dialog.answer(dialog.minSleva) },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
