pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.State
import Tarvik.Theme
import Tarvik.Tour

// The searchable card list: the search field, then the list body (loading, empty, no match or the
// cards). The search runs on every keystroke; the field opens with the last search text.
Item {
    id: view
    objectName: "seznam_karet_key"

    required property CardListLogic logic
    property bool wide: false
    // Rows beyond the view are made ahead of scrolling; off for the first frame, which needs only
    // the rows in view.
    property bool buildAhead: true
    readonly property bool quickButtons: !wide && (AppCubit.showQuickObjednavka || AppCubit.showQuickPoznamka)

    OutlinedTextField {
        id: search
        objectName: "kartySearch"
        x: 8
        y: 8
        width: view.width - 16
        label: "Hledej kartu"
        rightPadding: 48
        text: view.logic.initialQuery
        onTextEdited: view.logic.search(text)
        TourTarget { key: "p0_search_bar"; item: search }

        IconButton {
            objectName: "kartySearchClear"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "highlight_off"
            tooltip: "Vymazat hledání"
            onClicked: {
                search.clear()
                view.logic.search("")
            }
        }
    }

    Item {
        id: body
        objectName: "kartyBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: search.bottom
        anchors.topMargin: 20
        anchors.bottom: parent.bottom
        TourTarget { key: "p0_seznam_karet"; item: body; text: view.logic.tourText }

        BusyIndicator {
            visible: view.logic.body === CardListLogic.Loading
            running: visible
            anchors.centerIn: parent
            width: 40
            height: 40
        }

        Column {
            objectName: "kartyEmptyDatabase"
            visible: view.logic.body === CardListLogic.EmptyDatabase
            x: 8
            width: parent.width - 16
            spacing: 16
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Zde se zobrazuje seznam karet."
                font.family: Theme.bodyLarge.family
                font.pixelSize: 20
                color: Theme.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Nyní je seznam prázdný protože v databázi nejsou žádné karty."
                font: Theme.bodyLarge
                color: Theme.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Zkuste nějakou přidat (Menu > Vytvořit novou kartu). Karty zadané na jiném zařízení se sem stáhnou při synchronizaci."
                font: Theme.bodyLarge
                color: Theme.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Text {
            objectName: "kartyNoMatch"
            visible: view.logic.body === CardListLogic.NoMatch || view.logic.body === CardListLogic.NoMatchWithoutQuery
            x: 8
            width: parent.width - 16
            wrapMode: Text.Wrap
            text: view.logic.body === CardListLogic.NoMatch ? view.logic.noMatchText : "Žádné odpovídající karty."
            font.family: Theme.bodyLarge.family
            font.pixelSize: 20
            color: Theme.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ListView {
            id: list
            objectName: "kartyList"
            visible: view.logic.body === CardListLogic.List
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: AppCubit.visibleKarty
            bottomMargin: 100
            // Qt's own default when building ahead.
            cacheBuffer: view.buildAhead ? 320 : 0
            ScrollBar.vertical: ListScrollbar {
                id: scrollbar
                objectName: "kartyScrollbar"
            }

            Connections {
                target: view.logic
                function onScrollTopRequested() {
                    if (list.visible)
                        list.positionViewAtBeginning()
                }
            }

            delegate: KartaRow {
                // Clear of the scrollbar, whose width stays reserved.
                width: ListView.view.width - scrollbar.width - 4
                logic: view.logic
                wide: view.wide
                quickButtons: view.quickButtons
            }
        }
    }
}
