import QtQuick
import Tarvik.OrderEditor

// The order's header, right pane: the wholesaler, the note and the price with its discount.
Column {
    id: pane

    required property EditObjednavkaLogic logic

    HeadCard {
        objectName: "tileVO"
        width: pane.width
        iconName: "shopping_cart"
        tile: pane.logic.voTile
        active: !pane.logic.readOnly
        onActivated: pane.logic.pickVO()
    }
    HeadCard {
        objectName: "tilePoznamka"
        width: pane.width
        iconName: "subject"
        tile: pane.logic.poznamkaTile
        active: !pane.logic.readOnly
        onActivated: pane.logic.editPoznamka()
    }
    HeadCard {
        objectName: "tileCena"
        width: pane.width
        iconName: "discount"
        tile: pane.logic.cenaTile
        active: !pane.logic.readOnly
        onActivated: pane.logic.editSleva()
    }
}
