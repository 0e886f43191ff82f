pragma ComponentBehavior: Bound
import QtQuick
import Tarvik.Table
import Tarvik.Theme

// The header row of a kit table: each column's header in bold bodySmall, right-aligned in numeric
// columns, over a bottom border.
Item {
    id: header

    property var cols: []
    readonly property var widths: KartaTable.widths(cols, width)

    implicitHeight: row.implicitHeight + 16

    Row {
        id: row
        y: 8
        Repeater {
            model: header.cols
            Item {
                id: cell
                required property int index
                required property var modelData
                width: header.widths[index] ?? 0
                implicitHeight: label.implicitHeight
                height: implicitHeight
                Text {
                    id: label
                    x: 4
                    width: parent.width - 8
                    text: cell.modelData.header
                    font: Theme.tableHeader
                    color: Theme.onSurfaceVariant
                    horizontalAlignment: cell.modelData.numeric ? Text.AlignRight : Text.AlignLeft
                    wrapMode: Text.NoWrap
                    clip: true
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
