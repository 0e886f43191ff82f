import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Theme

// The floating buttons of a card page: a help button at the left and three actions at the right.
TarvikPage {
    id: page
    objectName: "fabPage"
    title: "Karta"
    property int pressed: 0

    FabGroup {
        id: group
        objectName: "fabGroup"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        maxWidth: parent.width
        besideHelpButton: true
        leadingWidth: 56
        leading: FabItem {
            objectName: "helpFab"
            compact: true
            iconName: "help_outline"
            label: "Nápověda"
            backgroundColor: MyColors.helpButton
            foregroundColor: "white"
        }

        FabItem {
            objectName: "fabObjednavka"
            iconName: "add_shopping_cart"
            label: "Nová objednávka"
            onClicked: page.pressed += 1
        }
        FabItem {
            objectName: "fabUpominka"
            iconName: "alarm_add"
            label: "Nová upomínka"
        }
        FabItem {
            objectName: "fabHistorie"
            iconName: "history"
            label: "Historie"
            enabled: false
        }
    }
}
