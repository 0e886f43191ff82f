pragma ComponentBehavior: Bound
import QtQuick
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.Planner
import Tarvik.State
import Tarvik.Table
import Tarvik.Theme
import Tarvik.Tour

// The planner tab: the month calendar and the selected day's reminders, as tiles or as a table,
// beside the calendar on a wide screen and under it on a narrow one; the button for a reminder
// without a card for the selected day.
Item {
    id: page
    objectName: "planovacPage"

    readonly property bool wide: width >= 700

    PlanovacLogic {
        id: logic
        onScrollTopRequested: {
            if (logic.day.count > 0)
                list.listView.positionViewAtBeginning()
        }
    }

    PlanCalendar {
        id: calendar
        objectName: "planCalendar"
        logic: logic
        x: 8
        y: 8
        width: page.wide ? Math.min(560, (page.width - 24) / 2) : page.width - 16
        height: implicitHeight
        focus: true
        TourTarget { key: "p1_calendar"; item: calendar; text: logic.calendarTour }
    }

    Item {
        id: dayColumn
        x: page.wide ? calendar.x + calendar.width + 8 : 8
        y: page.wide ? 8 : calendar.y + calendar.height + 8
        width: page.width - x - 8
        height: page.height - y

        Item {
            id: dayTitle
            width: parent.width
            height: title.visible ? title.implicitHeight + title.y + 8 : 0
            Text {
                id: title
                objectName: "planDayTitle"
                visible: text !== ""
                y: page.wide ? 12 : 0
                width: parent.width
                text: logic.selectedTitle
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.bodyLarge.family
                font.pixelSize: 16
                color: Theme.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Item {
            id: listArea
            objectName: "planDayList"
            anchors.top: dayTitle.bottom
            anchors.topMargin: page.wide ? 8 : 0
            anchors.bottom: parent.bottom
            width: parent.width
            TourTarget { key: "p1_seznam_pozn"; item: listArea; text: logic.dayListTour }

            readonly property var cols: {
                logic.emptyText
                return logic.columns()
            }
            readonly property bool asTable: logic.preferTables && logic.showTable(width, cols)

            KartaTableHeader {
                id: tableHeader
                objectName: "planTableHeader"
                visible: listArea.asTable && logic.day.count > 0
                width: parent.width
                height: visible ? implicitHeight : 0
                cols: listArea.cols
            }

            Text {
                objectName: "planEmpty"
                visible: text !== ""
                anchors.centerIn: parent
                width: parent.width - 32
                text: logic.emptyText
                font.family: Theme.bodyMedium.family
                font.pixelSize: 16
                color: Theme.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            BuildList {
                id: list
                objectName: "planList"
                visible: logic.day.count > 0
                anchors.top: tableHeader.bottom
                // As tall as its rows while they and the room kept clear of the buttons fit, so that its
                // scrollbar runs beside them only and there is nothing to scroll.
                readonly property real available: parent.height - tableHeader.height
                readonly property real clearOfButtons: 100
                readonly property bool fits: listView.contentHeight + clearOfButtons <= available
                height: fits ? listView.contentHeight : available
                width: parent.width
                model: logic.day
                trailingHeight: fits ? 0 : clearOfButtons
                delegate: listArea.asTable ? rowDelegate : tileDelegate
            }

            Component {
                id: rowDelegate
                KartaTableRow {
                    id: row
                    required property int index
                    required property var id_pozn
                    required property string poznamka
                    required property int stav
                    required property var id_karty
                    required property string kartaJmeno
                    readonly property bool done: stav !== 0
                    readonly property bool hasKarta: id_karty !== -1
                    readonly property TourTarget tour: TourTarget {
                        key: row.index === 0 ? "p1_prvni_pozn" : ""
                        item: row
                        text: row.index === 0 ? logic.firstPoznTour(true) : ""
                    }
                    objectName: "planRow" + index
                    width: ListView.view ? ListView.view.width : 0
                    cols: listArea.cols
                    leadingCount: 3
                    color: index % 2 === 1 ? MyColors.rowStripe : MyColors.rowBase
                    onTapped: logic.editPozn(row.id_pozn)

                    KartaTableNumber { index: row.index }
                    PoznActions {
                        id: actions
                        index: row.index
                        done: row.done
                        namePrefix: "plan"
                        kartaSlot: true
                        hasKarta: row.hasKarta
                        onEdit: logic.editPozn(row.id_pozn)
                        onOpenKarta: logic.openKarta(row.id_pozn)
                        onStavRequested: (stav) => logic.setPoznStav(row.id_pozn, stav)
                        onDeleteRequested: logic.deletePozn(row.id_pozn)
                        TourTarget {
                            key: row.index === 0 && row.hasKarta ? "p1_prvni_pozn_karta" : ""
                            item: actions.kartaButton
                            text: logic.kartaTour
                        }
                    }
                    KartaTableState { flag: row.done; label: row.done ? "Hotová" : "Otevřená" }
                    KartaTableText { text: row.hasKarta ? row.kartaJmeno : logic.noKartaName }
                    KartaTableText { text: row.poznamka }
                }
            }

            Component {
                id: tileDelegate
                PoznTile {
                    id: tile
                    required property int index
                    required property var id_pozn
                    required property string poznamka
                    required property int stav
                    required property var id_karty
                    required property string kartaJmeno
                    readonly property bool hasKarta: id_karty !== -1
                    objectName: "planTile" + index
                    width: ListView.view ? ListView.view.width : 0
                    title: hasKarta ? kartaJmeno : logic.noKartaName
                    body: poznamka
                    done: stav !== 0
                    tooltip: "Upravit upomínku"
                    trailingIcon: hasKarta ? "business" : ""
                    trailingTooltip: "Otevřít kartu"
                    trailingName: "planTileKarta" + index
                    onTrailingClicked: logic.openKarta(tile.id_pozn)
                    onClicked: logic.editPozn(tile.id_pozn)
                    onDeleteRequested: logic.deletePozn(tile.id_pozn)
                    onStavRequested: (stav) => logic.setPoznStav(tile.id_pozn, stav)

                    TourTarget {
                        key: tile.index === 0 && tile.hasKarta ? "p1_prvni_pozn_karta" : ""
                        item: tile.trailingButton
                        text: logic.kartaTour
                    }
                    TourTarget {
                        key: tile.index === 0 ? "p1_prvni_pozn" : ""
                        item: tile
                        text: tile.index === 0 ? logic.firstPoznTour(false) : ""
                    }
                }
            }
        }
    }

    FabGroup {
        objectName: "planFabs"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        maxWidth: page.width - 32
        collapsible: false
        besideHelpButton: AppCubit.showHelpIcon

        FabItem {
            id: newPozn
            objectName: "newPoznBezKarty"
            heroTag: "new_pozn_bez_karty"
            iconName: "event"
            label: "Upomínka bez karty"
            tooltip: "Nová upomínka bez karty"
            backgroundColor: MyColors.reminderAction
            foregroundColor: MyColors.onColorFill
            onClicked: logic.newPoznamkaBezKarty()
            TourTarget { key: "p1_float_pozn"; item: newPozn; text: logic.newPoznTour }
        }
    }
}
