import QtQuick
import Tarvik.Orders
import Tarvik.Theme

// One row of a product list shown as tiles: a section heading, or the product's tile. Its model
// data are the roles of VyrobekListModel.
Item {
    id: entry

    required property VyrobekListModel listModel
    required property bool heading
    required property string nadpis
    required property int vyrId
    required property int number
    required property bool striped
    required property bool custom
    required property string title
    required property string details
    required property int count
    required property string usual
    required property bool editable

    objectName: "vyrobek_" + (heading ? "nadpis_" + nadpis : vyrId)
    height: heading ? separator.implicitHeight : tile.implicitHeight

    KategorieSeparator {
        id: separator
        visible: entry.heading
        width: parent.width
        text: entry.nadpis
    }
    VyrobekTile {
        id: tile
        visible: !entry.heading
        width: parent.width
        height: implicitHeight
        number: entry.listModel.numbered ? entry.number : 0
        title: entry.title
        details: entry.details
        count: entry.count
        usual: entry.usual
        editable: entry.editable
        canEdit: entry.listModel.canEdit
        custom: entry.custom
        baseColor: entry.striped ? MyColors.rowStripe : MyColors.rowBase
        onCountRequested: (value) => entry.listModel.changeCount(entry.vyrId, value)
        onEditRequested: entry.listModel.edit(entry.vyrId)
    }
}
