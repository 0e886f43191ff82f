pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.State
import Tarvik.Table
import Tarvik.Theme
import Tarvik.Tour

// The card's reminders: a table with a column of actions when tables are preferred and fit, else
// tiles that open their actions when swiped from the left.
Item {
    id: reminders

    required property KartaDetailLogic logic
    property string tourScope: "root"
    readonly property var cols: logic.poznamky.length >= 0 ? logic.poznColumns() : []
    readonly property bool table: KartaTable.showTable(AppCubit.listStyle === Vzhled.ListStyle.tabulka, width,
                                                       656, cols)
    readonly property bool empty: logic.poznamky.length === 0

    BusyIndicator {
        visible: !reminders.logic.poznamkyLoaded
        running: visible
        anchors.centerIn: parent
        width: 40
        height: 40
    }

    KartaTableHeader {
        id: header
        objectName: "poznHeader"
        visible: reminders.logic.poznamkyLoaded && reminders.table && !reminders.empty
        width: reminders.width
        height: visible ? implicitHeight : 0
        cols: reminders.cols
    }

    BuildList {
        objectName: "poznTable"
        visible: reminders.logic.poznamkyLoaded && reminders.table
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: reminders.width
        emptyText: "Žádné upomínky pro tuto kartu"
        trailingHeight: 140
        model: reminders.table ? reminders.logic.poznamky : []
        delegate: KartaTableRow {
            id: row
            required property int index
            required property var modelData
            readonly property bool done: modelData.stav !== 0
            readonly property TourTarget tour: TourTarget {
                key: row.index === 0 ? "karta_first_pozn" : ""
                scope: reminders.tourScope
                item: row
                text: row.index === 0 ? reminders.logic.firstPoznTour(true) : ""
            }
            objectName: "poznRow" + index
            width: ListView.view.width
            cols: reminders.cols
            leadingCount: 3
            color: index % 2 === 0 ? MyColors.rowBase : MyColors.rowStripe
            accessibleName: modelData.date + " " + modelData.text
            onTapped: reminders.logic.editPozn(index)

            KartaTableNumber { index: row.index }
            PoznActions {
                index: row.index
                done: row.done
                onEdit: reminders.logic.editPozn(row.index)
                onStavRequested: (stav) => reminders.logic.setPoznStav(row.index, stav)
                onDeleteRequested: reminders.logic.deletePozn(row.index)
            }
            KartaTableState { flag: row.done; label: row.done ? "Hotová" : "Otevřená" }
            KartaTableText { objectName: "poznDate" + row.index; text: row.modelData.date }
            KartaTableText { text: row.modelData.text }
        }
    }

    BuildList {
        objectName: "poznTiles"
        visible: reminders.logic.poznamkyLoaded && !reminders.table
        anchors.fill: parent
        emptyText: "Žádné upomínky pro tuto kartu"
        trailingHeight: 140
        model: reminders.table ? [] : reminders.logic.poznamky
        delegate: PoznTile {
            id: pane
            required property int index
            required property var modelData
            objectName: "poznTile" + index
            width: ListView.view.width
            title: modelData.title
            body: modelData.text
            done: modelData.stav !== 0
            tooltip: "Upomínka. Klepnutím upomínku otevřete. Zatažením za levý okraj otevřete menu s dalšími akcemi."
            onClicked: reminders.logic.editPozn(index)
            onDeleteRequested: reminders.logic.deletePozn(index)
            onStavRequested: (stav) => reminders.logic.setPoznStav(index, stav)

            TourTarget {
                key: pane.index === 0 ? "karta_first_pozn" : ""
                scope: reminders.tourScope
                item: pane
                text: pane.index === 0 ? reminders.logic.firstPoznTour(false) : ""
            }
        }
    }
}
