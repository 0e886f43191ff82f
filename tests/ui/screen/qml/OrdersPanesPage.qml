import QtQuick
import Tarvik.Navigation
import Tarvik.Orders
import Tarvik.Theme

// The catalogue panes as the order editor places them, without the editor. args: {cubit, pane}:
// "kategorie" the category pane alone (asList), "wide" the list selecting in place beside the
// chosen category's products (the overview for -3), "vyrobky" the products of kategorieId.
TarvikPage {
    id: page
    objectName: "ordersPanesPage"
    title: "Katalog"

    readonly property string pane: args.pane
    property int chosen: -3

    KategorieListView {
        id: kategorie
        objectName: "kategoriePane"
        visible: page.pane !== "vyrobky"
        width: page.pane === "wide" ? 320 : parent.width
        height: parent.height
        cubit: page.args.cubit
        asList: page.args.asList ?? true
        selectsInPlace: page.pane === "wide"
        selectedId: page.chosen
        onKategorieChosen: (id) => page.chosen = id
    }

    Rectangle {
        visible: page.pane === "wide"
        x: kategorie.width
        width: 1
        height: parent.height
        color: Theme.outlineVariant
    }

    Loader {
        x: page.pane === "wide" ? kategorie.width + 1 : 0
        width: parent.width - x
        height: parent.height
        active: page.pane !== "kategorie"
        sourceComponent: page.pane === "wide" && page.chosen === -3 ? overview : vyrobky
    }

    Component {
        id: vyrobky
        KategorieVyrobkyView {
            cubit: page.args.cubit
            kategorieId: page.pane === "wide" ? page.chosen : page.args.kategorieId
        }
    }
    Component {
        id: overview
        OverviewGoodsView {
            cubit: page.args.cubit
        }
    }
}
