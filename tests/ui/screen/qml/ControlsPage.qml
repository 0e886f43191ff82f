import QtQuick
import QtQuick.Layouts
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Navigation
import Tarvik.Theme

// The shared controls side by side: the quantity stepper, tab badges, a tile with its price and
// swipe bar, the button styles and an empty list.
TarvikPage {
    id: page
    objectName: "controlsPage"
    title: "Ovládací prvky"
    property int count: 0

    Column {
        x: 24
        y: 24
        spacing: 24

        Row {
            spacing: 32
            CountWidget {
                objectName: "count"
                value: page.count
                onChanged: (count) => page.count = count
            }
            CountWidget {
                objectName: "readOnlyCount"
                value: 12
                dense: true
                editable: false
            }
        }

        Row {
            spacing: 40
            TabCountIcon { objectName: "badge0"; iconName: "event"; tooltip: "Dnešní upomínky"; count: 0 }
            TabCountIcon { objectName: "badge7"; iconName: "event"; tooltip: "Dnešní upomínky"; count: 7 }
            TabCountIcon { objectName: "badge150"; iconName: "send"; tooltip: "Neodeslané objednávky"; count: 150 }
        }

        SwipeBar {
            width: 420
            height: 72
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: MyColors.unsentOrderTile
                border.color: Theme.outlineVariant
                Column {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    Text { text: "Závoz: pátek, 3. května 2024"; font: Theme.titleMedium; color: Theme.onSurface }
                    Text { text: "TO: Jaro 2024   VO: Morvane"; font: Theme.bodyMedium; color: Theme.onSurfaceVariant }
                }
                ObjedTilePrice {
                    objectName: "tilePrice"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    cena: 10001
                    sleva: 10
                }
            }
        }

        Row {
            spacing: 16
            SaveButton { text: "Uložit" }
            DeleteButton { text: "Smazat" }
            ResetButton { text: "Zapomenuté heslo" }
            RoundedDeco {
                color: Theme.primaryContainer
                IconButton { iconName: "add_shopping_cart"; tooltip: "Nová objednávka"; iconColor: Theme.onPrimaryContainer }
            }
        }

        BuildList {
            objectName: "emptyList"
            width: 420
            height: 80
            emptyText: "Žádné upomínky pro tuto kartu"
            model: 0
        }
    }
}
