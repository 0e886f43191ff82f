import QtQuick
import Tarvik.Orders
import Tarvik.Theme

// One row of a product list shown as a table: a section heading, or the product's table row. Its
// model data are the roles of VyrobekListModel.
Item {
    id: entry

    required property VyrobekListModel listModel
    required property bool heading
    required property string nadpis
    required property int vyrId
    required property int number
    required property bool striped
    required property bool custom
    required property string cislo
    required property string nazev
    required property string baleni
    required property string ksKtn
    required property string cena
    required property string celkem
    required property int count
    required property string usual
    required property bool editable

    objectName: "vyrobek_" + (heading ? "nadpis_" + nadpis : vyrId)
    height: heading ? separator.implicitHeight : row.implicitHeight

    KategorieSeparator {
        id: separator
        visible: entry.heading
        width: parent.width
        text: entry.nadpis
    }
    VyrobekTableRow {
        id: row
        visible: !entry.heading
        width: parent.width
        height: implicitHeight
        widths: entry.listModel.widths
        history: entry.listModel.history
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
        canEdit: entry.listModel.canEdit
        custom: entry.custom
        baseColor: entry.striped ? MyColors.rowStripe : MyColors.rowBase
        onCountRequested: (value) => entry.listModel.changeCount(entry.vyrId, value)
        onEditRequested: entry.listModel.edit(entry.vyrId)
    }
}
