import QtQuick
import Tarvik.Theme

// The product table's header: the column names in the widths of the rows, a divider below.
Item {
    id: header

    // The column widths of VyrobekListModel.widths.
    property var widths: ({})
    // The "Obvykle" column of the history.
    property bool history: false

    readonly property real nazevWidth: width - 16 - widths.number - widths.cislo - widths.baleni - widths.ksKtn
                                       - widths.cena - widths.celkem - widths.pocet
                                       - (history ? widths.obvykle : 0)

    implicitHeight: 32

    Row {
        x: 4
        height: parent.height
        HeaderText { width: header.widths.number; text: "#" }
        HeaderText { width: header.widths.cislo; text: "Č. výr." }
        HeaderText { width: header.nazevWidth; text: "Název" }
        HeaderText { width: header.widths.baleni; text: "Balení" }
        HeaderText { width: header.widths.ksKtn; text: "Ks/ktn"; horizontalAlignment: Text.AlignHCenter }
        HeaderText { width: header.widths.cena; text: "Cena"; horizontalAlignment: Text.AlignRight }
        HeaderText { width: header.widths.celkem; text: "Celkem"; horizontalAlignment: Text.AlignRight }
        HeaderText {
            visible: header.history
            width: header.widths.obvykle
            text: "Obvykle"
            horizontalAlignment: Text.AlignHCenter
        }
        HeaderText { width: header.widths.pocet; text: "Počet"; horizontalAlignment: Text.AlignHCenter }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }

    component HeaderText: Text {
        height: parent.height
        leftPadding: 4
        rightPadding: 4
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.bodySmall.family
        font.pixelSize: 13
        font.italic: true
        color: Theme.onSurfaceVariant
        elide: Text.ElideRight
        Accessible.role: Accessible.ColumnHeader
        Accessible.name: text
    }
}
