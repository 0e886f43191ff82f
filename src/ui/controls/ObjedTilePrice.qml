import QtQuick
import Tarvik.Controls
import Tarvik.Theme

// The price of an order tile, right-aligned: the price after discount, and the discount under it.
Column {
    id: price

    property var cena: 0
    property var sleva: 0
    readonly property var texts: Widgets.objedTilePrice(cena, sleva)

    Text {
        anchors.right: parent.right
        objectName: "objedTilePriceText"
        text: price.texts.price
        font: Theme.weighted(Theme.titleMedium, 600)
        color: Theme.onSurface
        horizontalAlignment: Text.AlignRight
    }
    Text {
        anchors.right: parent.right
        visible: text !== ""
        text: price.texts.discount
        font: Theme.bodySmall
        color: Theme.onSurfaceVariant
        horizontalAlignment: Text.AlignRight
    }
}
