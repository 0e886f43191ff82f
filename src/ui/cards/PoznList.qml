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
            Row {
                KartaTableAction {
                    objectName: "poznEdit" + row.index
                    iconName: "edit"
                    tooltip: "Upravit"
                    onClicked: reminders.logic.editPozn(row.index)
                }
                KartaTableAction {
                    objectName: (row.done ? "poznReopen" : "poznDone") + row.index
                    iconName: row.done ? "highlight_off" : "check"
                    tooltip: row.done ? "Zrušit potvrzení" : "Označit jako hotovou"
                    color: row.done ? MyColors.warning : MyColors.confirm
                    onClicked: reminders.logic.setPoznStav(row.index, row.done ? 0 : 1)
                }
                KartaTableAction {
                    objectName: "poznDelete" + row.index
                    iconName: "delete_forever"
                    tooltip: "Odstranit"
                    color: MyColors.destructive
                    onClicked: reminders.logic.deletePozn(row.index)
                }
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
        delegate: SwipePane {
            id: pane
            required property int index
            required property var modelData
            readonly property bool done: modelData.stav !== 0
            objectName: "poznTile" + index
            width: ListView.view.width
            text: modelData.title !== "" ? modelData.title : modelData.text
            color: done ? MyColors.doneReminderRow : MyColors.openReminderTile
            paneFraction: 1 / 3
            actions: [
                { iconName: "delete_forever", color: MyColors.destructive, tooltip: "Odstranit",
                  run: () => reminders.logic.deletePozn(pane.index) },
                done
                ? { iconName: "highlight_off", color: MyColors.warning, tooltip: "Zrušit potvrzení",
                    run: () => reminders.logic.setPoznStav(pane.index, 0) }
                : { iconName: "check", color: MyColors.confirm, tooltip: "Označit jako hotovou",
                    run: () => reminders.logic.setPoznStav(pane.index, 1) }
            ]
            ToolTip.visible: hovered && !pressed
            ToolTip.text: "Upomínka. Klepnutím upomínku otevřete. Zatažením za levý okraj otevřete menu s dalšími akcemi."
            ToolTip.timeout: 3000
            ToolTip.delay: 800
            onClicked: reminders.logic.editPozn(index)

            SwipeBar {
                width: pane.width
                height: texts.implicitHeight + 20
                Column {
                    id: texts
                    x: 20
                    y: 10
                    width: pane.width - 36
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: pane.modelData.title
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        visible: pane.modelData.text !== ""
                        width: parent.width
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        text: pane.modelData.text
                        font: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            TourTarget {
                key: pane.index === 0 ? "karta_first_pozn" : ""
                scope: reminders.tourScope
                item: pane
                text: pane.index === 0 ? reminders.logic.firstPoznTour(false) : ""
            }
        }
    }
}
