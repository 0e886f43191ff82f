import QtQuick
import Tarvik.Cards
import Tarvik.Theme

// The "Karty" tab: the card list alone in a narrow window, the list beside the selected card in a
// wide one.
Item {
    id: tab
    objectName: "kartyTab"

    // The window's wide layout (TarvikWindow.wideLayout).
    property bool wide: false
    // The home screen's first frame has been shown: the list makes rows ahead of scrolling.
    property bool shown: true

    CardListLogic { id: logic }

    CardListView {
        id: list
        logic: logic
        wide: tab.wide
        buildAhead: tab.shown
        width: tab.wide ? 320 : tab.width
        height: tab.height
    }

    Rectangle {
        visible: tab.wide
        x: 320
        width: 1
        height: tab.height
        color: Theme.outlineVariant
    }

    KartaDetailPane {
        objectName: "kartaDetailPane"
        visible: tab.wide
        wide: tab.wide
        x: 321
        width: Math.max(tab.width - 321, 0)
        height: tab.height
        logic: logic
    }
}
