pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.State
import Tarvik.Table
import Tarvik.Theme
import Tarvik.Tour

// The card's orders: a table with a column of actions when tables are preferred and fit, else tiles
// that open their actions when swiped from the left.
Item {
    id: orders

    required property KartaDetailLogic logic
    property string tourScope: "root"
    // Fitted once the list has its width, and again when the orders or the width change.
    readonly property var cols: width > 0 && logic.objednavky.length >= 0 ? logic.objedColumns(width) : []
    readonly property bool table: KartaTable.showTable(AppCubit.listStyle === Vzhled.ListStyle.tabulka, width,
                                                       656, cols)
    readonly property bool empty: logic.objednavky.length === 0

    BusyIndicator {
        visible: !orders.logic.objednavkyLoaded
        running: visible
        anchors.centerIn: parent
        width: 40
        height: 40
    }

    KartaTableHeader {
        id: header
        objectName: "objedHeader"
        visible: orders.logic.objednavkyLoaded && orders.table && !orders.empty
        width: orders.width
        height: visible ? implicitHeight : 0
        cols: orders.cols
    }

    BuildList {
        objectName: "objedTable"
        visible: orders.logic.objednavkyLoaded && orders.table
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: orders.width
        emptyText: "Žádné objednávky pro tuto kartu"
        trailingHeight: 140
        model: orders.table ? orders.logic.objednavky : []
        delegate: KartaTableRow {
            id: row
            required property int index
            required property var modelData
            readonly property bool confirmed: modelData.stav !== 0
            readonly property TourTarget tour: TourTarget {
                key: row.index === 0 ? "karta_first_objed" : ""
                scope: orders.tourScope
                item: row
                text: row.index === 0 ? orders.logic.firstObjedTour(true) : ""
            }
            objectName: "objedRow" + index
            width: ListView.view.width
            cols: orders.cols
            leadingCount: 3
            color: index % 2 === 0 ? MyColors.rowBase : MyColors.rowStripe
            accessibleName: modelData.title
            onTapped: orders.logic.openObjed(index)

            KartaTableNumber { index: row.index }
            Row {
                KartaTableAction {
                    objectName: "objedOpen" + row.index
                    iconName: row.confirmed ? "visibility" : "edit"
                    tooltip: row.confirmed ? "Zobrazit" : "Upravit"
                    onClicked: orders.logic.openObjed(row.index)
                }
                KartaTableAction {
                    objectName: (row.confirmed ? "objedStorno" : "objedDelete") + row.index
                    iconName: row.confirmed ? "highlight_off" : "delete_forever"
                    tooltip: row.confirmed ? "Stornovat" : "Odstranit"
                    color: row.confirmed ? MyColors.warning : MyColors.destructive
                    onClicked: row.confirmed ? orders.logic.stornoObjed(row.index) : orders.logic.deleteObjed(row.index)
                }
            }
            KartaTableState { flag: row.confirmed; label: row.confirmed ? "Potvrzená" : "Neodeslaná" }
            KartaTableText { text: row.modelData.cells[0] }
            KartaTableText { text: row.modelData.cells[1] }
            KartaTableText { text: row.modelData.cells[2] }
            KartaTableText { text: row.modelData.cells[3] }
            KartaTableText { text: row.modelData.cells[4]; numeric: true }
            KartaTableText { text: row.modelData.cells[5]; numeric: true }
            KartaTableText { text: row.modelData.cells[6] }
        }
    }

    BuildList {
        objectName: "objedTiles"
        visible: orders.logic.objednavkyLoaded && !orders.table
        anchors.fill: parent
        emptyText: "Žádné objednávky pro tuto kartu"
        trailingHeight: 140
        model: orders.table ? [] : orders.logic.objednavky
        delegate: SwipePane {
            id: pane
            required property int index
            required property var modelData
            readonly property bool confirmed: modelData.stav !== 0
            objectName: "objedTile" + index
            width: ListView.view.width
            text: modelData.title
            color: confirmed ? MyColors.confirmedOrderTile : MyColors.unsentOrderTile
            paneFraction: orders.logic.swipeFraction(1)
            actions: confirmed
                     ? [{ iconName: "highlight_off", color: MyColors.warning, tooltip: "Stornovat",
                          run: () => orders.logic.stornoObjed(pane.index) }]
                     : [{ iconName: "delete_forever", color: MyColors.destructive, tooltip: "Odstranit",
                          run: () => orders.logic.deleteObjed(pane.index) }]
            ToolTip.visible: hovered && !pressed
            ToolTip.text: "Objednávka. Klepnutím ji otevřete. Zatažením za levý okraj otevřete menu s dalšími akcemi."
            ToolTip.timeout: 3000
            ToolTip.delay: 800
            onClicked: orders.logic.openObjed(index)

            SwipeBar {
                width: pane.width
                height: Math.max(texts.implicitHeight, price.implicitHeight) + 20
                Column {
                    id: texts
                    x: 20
                    y: 10
                    width: pane.width - x - price.width - 24
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: pane.modelData.title
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: pane.modelData.subtitle
                        font: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
                ObjedTilePrice {
                    id: price
                    x: pane.width - width - 28
                    y: 10
                    cena: pane.modelData.cena
                    sleva: pane.modelData.sleva
                }
            }
            TourTarget {
                key: pane.index === 0 ? "karta_first_objed" : ""
                scope: orders.tourScope
                item: pane
                text: pane.index === 0 ? orders.logic.firstObjedTour(false) : ""
            }
        }
    }
}
