import QtQuick
import Tarvik.Navigation
import Tarvik.Orders
import Tarvik.Theme

// The page of one category (the route "/seznam_vyrobku/"), over the order editor: its app bar in the
// category's colour, its products below. A quick drag to the right closes it.
// args: {cubit: the editor's ObjednavkaCubit, kategorieId}.
TarvikPage {
    id: page
    objectName: "seznamVyrobkuPage"

    readonly property color kategorieColor: MyColors.kategorieColor(title)

    title: vyrobky.model.kategorieJmeno
    appBar.color: kategorieColor
    appBar.foreground: MyColors.onKategorieColor(kategorieColor)

    KategorieVyrobkyView {
        id: vyrobky
        anchors.fill: parent
        cubit: page.args.cubit
        kategorieId: page.args.kategorieId
    }

    DragHandler {
        id: swipe
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        property real lastX: 0
        onActiveChanged: lastX = centroid.position.x
        onCentroidChanged: {
            if (!active)
                return
            const movement = centroid.position.x - lastX
            lastX = centroid.position.x
            if (KatalogPanes.closesByBackSwipe(movement))
                page.back()
        }
    }
}
