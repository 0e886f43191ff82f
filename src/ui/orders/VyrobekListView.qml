pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Orders
import Tarvik.Theme

// A list of products of the order editor: the products of a category, the custom products (-1),
// the history with its headings and usual quantities (-2) or the numbered overview (-3). A table
// with its header when tables are preferred and the measured columns fit, tiles otherwise; each
// row follows only its own product and quantity.
Item {
    id: view

    property ObjednavkaCubit cubit
    property int kategorieId
    readonly property VyrobekListModel model: vyrobkyModel
    readonly property alias listView: list
    // The rows keep clear of the scrollbar.
    readonly property real rowWidth: width - scrollbar.width

    VyrobekListModel {
        id: vyrobkyModel
        cubit: view.cubit
        kategorie: view.kategorieId
        availableWidth: view.rowWidth
    }

    Text {
        objectName: "vyrobkyEmpty"
        visible: list.count === 0
        anchors.centerIn: parent
        text: "Žádné výrobky."
        font.family: Theme.bodyMedium.family
        font.pixelSize: 16
        color: Theme.onSurfaceVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    VyrobekTableHeader {
        id: header
        objectName: "vyrobekTableHeader"
        visible: vyrobkyModel.table && list.count > 0
        width: view.rowWidth
        widths: vyrobkyModel.widths
        history: vyrobkyModel.history
    }

    ListView {
        id: list
        objectName: "vyrobkyList"
        anchors.fill: parent
        anchors.topMargin: header.visible ? header.height : 0
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: vyrobkyModel
        ScrollBar.vertical: ListScrollbar { id: scrollbar }

        // The layout's rows; a change of layout makes the rows anew.
        delegate: vyrobkyModel.table ? tableEntry : tileEntry
    }

    Component {
        id: tableEntry
        VyrobekTableEntry {
            width: view.rowWidth
            listModel: vyrobkyModel
        }
    }
    Component {
        id: tileEntry
        VyrobekTileEntry {
            width: view.rowWidth
            listModel: vyrobkyModel
        }
    }
}
