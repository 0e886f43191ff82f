import QtQuick
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Tour

// The customer card as a page of its own: the app bar with the card's name and its edit button over
// the card. args: karta (a Karta).
TarvikPage {
    id: page
    objectName: "kartaPage"
    title: card.logic.jmeno

    IconButton {
        id: editButton
        parent: page.appBar
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        objectName: "kartaEdit"
        iconName: "edit"
        iconColor: page.appBar.foreground
        tooltip: "Upravit Kartu"
        enabled: !card.logic.gone
        onClicked: card.logic.editKarta()
        TourTarget {
            key: "karta_edit"
            scope: card.tourScope
            item: editButton
            text: "Detaily karty můžete upravit kliknutím na toto tlačítko."
        }
    }

    TourTarget {
        key: "karta_appbar"
        scope: card.tourScope
        item: page.appBar
        text: "Nyní je otevřen panel karty `" + card.logic.jmeno + "`."
    }

    KartaDetail {
        id: card
        anchors.fill: parent
        karta: page.args.karta
        embedded: false
        Connections {
            target: card.logic
            function onCloseRequested() { page.close(undefined) }
        }
    }
}
