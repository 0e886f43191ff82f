import QtQuick
import Tarvik.OrderEditor

// The order's header, left pane: the delivery date, the visit of a confirmed order, the catalogue
// and its yearly limit.
Column {
    id: pane

    required property EditObjednavkaLogic logic

    HeadCard {
        objectName: "tileZavoz"
        width: pane.width
        iconName: "access_time"
        tile: pane.logic.zavozTile
        active: !pane.logic.readOnly
        onActivated: pane.logic.pickZavoz()
    }
    HeadCard {
        id: navsteva
        objectName: "tileNavsteva"
        visible: navsteva.value !== ""
        width: pane.width
        iconName: "storefront"
        tile: pane.logic.navstevaTile
        active: false
    }
    HeadCard {
        objectName: "tileTO"
        width: pane.width
        iconName: "list"
        tile: pane.logic.toTile
        active: !pane.logic.readOnly
        onActivated: pane.logic.pickTO()
    }
    ToLimitLine {
        objectName: "toLimitLine"
        width: pane.width
        shown: pane.logic.toLimitShown
        text: pane.logic.toLimitText
        exceeded: pane.logic.toLimitExceeded
    }
}
