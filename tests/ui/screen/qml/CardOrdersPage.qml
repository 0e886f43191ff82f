import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Table
import Tarvik.Theme

// The orders of a card as a kit table: number, actions and state outside the tap area, then the
// order columns. args: cols (fitted), rows ([{cells, stav}]).
TarvikPage {
    id: page
    objectName: "cardOrdersPage"
    title: "Objednávky karty"

    property int tappedRow: -1
    property string lastAction

    KartaTableHeader {
        id: header
        objectName: "ordersHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        cols: page.args.cols
    }

    BuildList {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        emptyText: "Žádné objednávky pro tuto kartu"
        trailingHeight: 140
        model: page.args.rows

        delegate: KartaTableRow {
            id: row
            required property int index
            required property var modelData
            readonly property bool confirmed: modelData.stav !== 0
            objectName: "orderRow" + index
            width: ListView.view.width
            cols: page.args.cols
            leadingCount: 3
            color: MyColors.rowColor(index)
            onTapped: page.tappedRow = index

            KartaTableNumber { objectName: "number" + row.index; index: row.index }
            Row {
                spacing: 0
                KartaTableAction {
                    objectName: "open" + row.index
                    iconName: row.confirmed ? "visibility" : "edit"
                    tooltip: row.confirmed ? "Zobrazit" : "Upravit"
                    onClicked: page.lastAction = "open " + row.index
                }
                KartaTableAction {
                    iconName: row.confirmed ? "cancel" : "delete_forever"
                    tooltip: row.confirmed ? "Stornovat" : "Odstranit"
                    color: row.confirmed ? "#FFAB40" : "#F44336"
                    onClicked: page.lastAction = (row.confirmed ? "storno " : "delete ") + row.index
                }
            }
            KartaTableState { flag: row.confirmed; label: row.confirmed ? "Potvrzená" : "Neodeslaná" }
            KartaTableText { objectName: "zavoz" + row.index; text: row.modelData.cells[0] }
            KartaTableText { objectName: "navsteva" + row.index; text: row.modelData.cells[1] }
            KartaTableText { objectName: "to" + row.index; text: row.modelData.cells[2] }
            KartaTableText { objectName: "vo" + row.index; text: row.modelData.cells[3] }
            KartaTableText { objectName: "cena" + row.index; text: row.modelData.cells[4]; numeric: true }
            KartaTableText { objectName: "sleva" + row.index; text: row.modelData.cells[5]; numeric: true }
            KartaTableText { objectName: "poznamka" + row.index; text: row.modelData.cells[6] }
        }
    }
}
