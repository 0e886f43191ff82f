import QtQuick
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.State
import Tarvik.Theme

// The quick order and reminder buttons of a card row in the narrow layout.
Row {
    id: buttons

    required property KartaRow row

    spacing: 6

    RoundedDeco {
        visible: AppCubit.showQuickObjednavka
        color: MyColors.warning
        IconButton {
            objectName: "quickObjednavka_" + buttons.row.jmeno
            iconName: "note_add"
            iconColor: Theme.onPrimary
            tooltip: "Nová objednávka"
            onClicked: buttons.row.logic.quickObjednavka(buttons.row.id_karty)
        }
    }
    RoundedDeco {
        visible: AppCubit.showQuickPoznamka
        color: MyColors.reminderAction
        IconButton {
            objectName: "quickPoznamka_" + buttons.row.jmeno
            iconName: "event"
            iconColor: MyColors.onColorFill
            tooltip: "Přidat upomínku"
            onClicked: buttons.row.logic.quickPoznamka(buttons.row.id_karty)
        }
    }
}
