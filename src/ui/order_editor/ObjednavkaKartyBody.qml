import QtQuick
import Tarvik.OrderEditor
import Tarvik.Orders
import Tarvik.Theme

// The wide tiles layout: the overview in a column beside the grid of category tiles.
Item {
    id: body

    required property EditObjednavkaLogic logic

    ObjednavkaOverview {
        id: overview
        width: body.logic.kartyOverviewWidth(parent.width)
        height: parent.height
        logic: body.logic
    }
    Rectangle {
        id: divider
        color: Theme.outlineVariant
        anchors.left: overview.right
        width: 1
        height: parent.height
    }
    KategorieListView {
        objectName: "objednavkaKategorie"
        anchors.left: divider.right
        anchors.right: parent.right
        height: parent.height
        cubit: body.logic.cubit
        asList: false
    }
}
