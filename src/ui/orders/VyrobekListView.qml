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
    readonly property VyrobekListModel model: listModel
    readonly property alias listView: list

    VyrobekListModel {
        id: listModel
        cubit: view.cubit
        kategorie: view.kategorieId
        availableWidth: view.width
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
        visible: listModel.table && list.count > 0
        width: view.width
        widths: listModel.widths
        history: listModel.history
    }

    ListView {
        id: list
        objectName: "vyrobkyList"
        anchors.fill: parent
        anchors.topMargin: header.visible ? header.height : 0
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: listModel
        ScrollBar.vertical: ListScrollbar {}

        delegate: Item {
            id: entry

            required property int index
            required property bool heading
            required property string nadpis
            required property int vyrId
            required property int number
            required property bool striped
            required property bool custom
            required property string cislo
            required property string nazev
            required property string title
            required property string details
            required property string baleni
            required property string ksKtn
            required property string cena
            required property string celkem
            required property int count
            required property string usual
            required property bool editable

            readonly property color stripe: striped ? MyColors.rowStripe : MyColors.rowBase

            objectName: "vyrobek_" + (heading ? "nadpis_" + nadpis : vyrId)
            width: ListView.view.width
            height: loader.height

            Loader {
                id: loader
                width: parent.width
                sourceComponent: entry.heading ? separatorRow : (listModel.table ? tableRow : tileRow)
            }

            Component {
                id: separatorRow
                KategorieSeparator {
                    text: entry.nadpis
                }
            }
            Component {
                id: tableRow
                VyrobekTableRow {
                    widths: listModel.widths
                    history: listModel.history
                    number: entry.number
                    cislo: entry.cislo
                    nazev: entry.nazev
                    baleni: entry.baleni
                    ksKtn: entry.ksKtn
                    cena: entry.cena
                    celkem: entry.celkem
                    count: entry.count
                    usual: entry.usual
                    editable: entry.editable
                    canEdit: listModel.canEdit
                    custom: entry.custom
                    baseColor: entry.stripe
                    onCountRequested: (value) => listModel.changeCount(entry.vyrId, value)
                    onEditRequested: listModel.edit(entry.vyrId)
                }
            }
            Component {
                id: tileRow
                VyrobekTile {
                    number: listModel.numbered ? entry.number : 0
                    title: entry.title
                    details: entry.details
                    count: entry.count
                    usual: entry.usual
                    editable: entry.editable
                    canEdit: listModel.canEdit
                    custom: entry.custom
                    baseColor: entry.stripe
                    onCountRequested: (value) => listModel.changeCount(entry.vyrId, value)
                    onEditRequested: listModel.edit(entry.vyrId)
                }
            }
        }
    }
}
