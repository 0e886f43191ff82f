import QtQuick
import Tarvik.Orders

// The overview of the order's goods: every product with an entry in the goods, custom products
// first, then by the holder's product order, numbered; rebuilt only when that set changes.
VyrobekListView {
    objectName: "overviewGoods"
    kategorieId: -3
}
