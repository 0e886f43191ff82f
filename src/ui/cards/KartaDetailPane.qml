pragma ComponentBehavior: Bound
import QtQuick
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.Theme

// The wide layout's right side: the selected card, embedded, or a hint to pick one. A new selection
// builds a new card; the same selection keeps it.
Item {
    id: pane

    required property CardListLogic logic
    // Shown (the wide layout); a page above the home screen hides it without taking its card.
    property bool wide: true

    Column {
        objectName: "kartaPlaceholder"
        visible: !pane.logic.hasPane
        anchors.centerIn: parent
        spacing: 16
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "business"
            size: 64
            color: Theme.onSurfaceVariant
            opacity: 0.38
        }
        Text {
            text: "Vyberte kartu ze seznamu vlevo."
            font.family: Theme.bodyLarge.family
            font.pixelSize: 18
            color: Theme.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Repeater {
        // One entry per selection: another key makes a new card, the same key keeps it.
        model: pane.wide && pane.logic.hasPane ? [pane.logic.paneKartaId] : []
        delegate: KartaDetail {
            width: pane.width
            height: pane.height
            karta: pane.logic.paneKarta
            embedded: true
        }
    }
}
