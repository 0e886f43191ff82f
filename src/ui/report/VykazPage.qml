pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Controls
import Tarvik.Report
import Tarvik.Theme
import Tarvik.Tour

// The report tab: one tab per ISO week of the month's orders and "Celkem" with the turnover and
// the settlement; the month change, the report's sending and the goods summary.
Item {
    id: page
    objectName: "vykazPage"

    readonly property alias logic: logic
    // The tab shown: an index into the weeks, or the weeks' count for "Celkem".
    property int currentTab: 0
    readonly property int tabCount: logic.weeks.length + 1

    VykazLogic {
        id: logic
        onVypisChanged: page.currentTab = Math.min(page.currentTab, page.tabCount - 1)
    }

    Flickable {
        id: tabBar
        objectName: "vykazTabs"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 40
        contentWidth: tabRow.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: tabRow
            height: parent.height
            Repeater {
                model: page.tabCount
                WeekTab {}
            }
        }
        TourTarget { key: "p3_tabs_bar"; item: tabBar; text: logic.tabsBarHelp }
    }

    component WeekTab: AbstractButton {
        id: tab
        required property int index
        readonly property bool total: index === logic.weeks.length
        readonly property bool current: index === page.currentTab
        objectName: total ? "vykazTabCelkem" : "vykazTab" + logic.weeks[index]
        text: total ? "Celkem" : logic.weeks[index] + "."
        height: tabRow.height
        width: Math.max(64, implicitContentWidth + 24)
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        checkable: false
        Accessible.role: Accessible.PageTab
        Accessible.name: total ? "Celkem" : logic.weeks[index] + ". týden"
        Accessible.selected: current
        onClicked: page.currentTab = index

        background: Item {
            Rectangle {
                visible: tab.current
                anchors.fill: parent
                radius: 10
                color: Theme.primaryContainer
                // Only the top corners are round.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 10
                    color: parent.color
                }
            }
            StateLayer {
                anchors.fill: parent
                radius: 10
                control: tab
                tint: Theme.onSurface
            }
        }
        contentItem: Text {
            text: tab.text
            leftPadding: 4
            rightPadding: 4
            font.family: Theme.titleSmall.family
            font.pixelSize: Theme.titleSmall.pixelSize
            font.letterSpacing: Theme.titleSmall.letterSpacing
            font.weight: tab.current || tab.total ? Font.Bold : Theme.titleSmall.weight
            color: tab.current ? Theme.onPrimaryContainer : Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
        }
    }

    Rectangle {
        id: tabsLine
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: tabBar.bottom
        height: 1
        color: Theme.outlineVariant
    }

    Item {
        id: tabPages
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: tabsLine.bottom
        anchors.bottom: parent.bottom

        // The weeks' pages hold only the Repeater's items, so their order is the weeks' order
        // whenever the month changes; "Celkem" stands beside them.
        StackLayout {
            id: weekPages
            objectName: "vykazWeekPages"
            anchors.fill: parent
            visible: page.currentTab < logic.weeks.length
            currentIndex: Math.min(page.currentTab, logic.weeks.length - 1)

            Repeater {
                model: logic.weeks
                WeekPage {}
            }
        }
        CelkemPage {
            anchors.fill: parent
            visible: !weekPages.visible
        }
        TourTarget {
            key: "p3_tabs"
            item: tabPages
            text: "Zde se zobrazuje přehled obratu po jednotlivých týdnech, nebo vyúčtování za daný měsíc."
        }
    }

    component Heading: Text {
        font: Theme.titleMedium
        color: Theme.onSurface
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component WeekPage: Flickable {
        id: weekPage
        required property int modelData
        readonly property int week: modelData
        objectName: "vykazWeek" + week
        contentHeight: weekColumn.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: weekColumn
            width: weekPage.width
            topPadding: 16
            bottomPadding: 300
            spacing: 0
            Heading {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: logic.weekHeading(weekPage.week)
            }
            VykazTableView {
                objectName: "vykazWeekTable"
                width: parent.width
                view: logic.weekTable(weekPage.week, width, Theme.dark, logic.revision)
            }
        }
    }

    component CelkemPage: Flickable {
        id: celkemPage
        objectName: "vykazCelkem"
        contentHeight: celkemColumn.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: celkemColumn
            width: celkemPage.width
            topPadding: 16
            bottomPadding: 300
            Heading { x: 8; width: parent.width - 16; text: "Obrat" }
            Item { width: 1; height: 8 }
            VykazTableView {
                objectName: "vykazSumTable"
                visible: logic.hasVypis
                width: parent.width
                view: logic.hasVypis ? logic.sumTable(width, Theme.dark, logic.revision) : ({})
            }
            Item { width: 1; height: 24 }
            Heading { x: 8; width: parent.width - 16; text: "Vyúčtování" }
            Item { width: 1; height: 8 }
            VykazTableView {
                objectName: "vykazVyuctovaniTable"
                width: parent.width
                view: logic.vyuctovaniTable(width, Theme.dark, logic.revision)
            }
        }
    }

    FabGroup {
        id: fabs
        objectName: "vykazFabs"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        maxWidth: parent.width
        besideHelpButton: true

        FabItem {
            id: dateFab
            objectName: "fabZmenitDatum"
            heroTag: "date change"
            iconName: "date_range"
            label: "Změnit datum"
            backgroundColor: MyColors.confirm
            foregroundColor: MyColors.onColorFill
            enabled: !logic.changingDate
            onClicked: logic.changeDate()
            TourTarget { key: "p3_float_date"; item: dateFab; text: "Tímto tlačítkem změníte měsíc a rok výkazu." }
        }
        FabItem {
            id: sendFab
            objectName: "fabOdeslatVykaz"
            heroTag: "odeslat vykaz"
            iconName: "file_upload"
            label: "Odeslat výkaz"
            backgroundColor: MyColors.warning
            foregroundColor: MyColors.onWarning
            enabled: logic.hasVypis && !logic.sending
            onClicked: logic.sendVykaz()
            TourTarget {
                key: "p3_float_send"
                item: sendFab
                text: "Tímto tlačítkem odešlete tento výkaz na server, výkaz Vám posléze přijde na mail."
            }
        }
        FabItem {
            id: souhrnFab
            objectName: "fabSouhrnZbozi"
            heroTag: "souhrn"
            iconName: "assignment"
            label: "Souhrn zboží"
            enabled: logic.canSouhrn && !logic.openingSouhrn
            onClicked: logic.showSouhrn()
            TourTarget { key: "p3_float_souhrn"; item: souhrnFab; text: logic.souhrnHelp }
        }
    }
}
