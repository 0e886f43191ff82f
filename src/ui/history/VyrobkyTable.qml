pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Theme

// The product table of the order history and the goods summary: italic headers that share the width
// by their flex, rows of at most two lines per cell in alternating colours.
Column {
    id: table

    property var cols: []
    property var rows: []

    readonly property real flexSum: {
        let sum = 0
        for (const c of cols)
            sum += c.flex
        return Math.max(sum, 1)
    }
    function cellWidth(index) {
        return (width - 16) * (cols[index]?.flex ?? 0) / flexSum
    }

    Item {
        objectName: "vyrobkyHeader"
        width: table.width
        height: headerRow.height + 16
        Row {
            id: headerRow
            x: 8
            y: 8
            Repeater {
                model: table.cols
                Text {
                    required property int index
                    required property var modelData
                    width: table.cellWidth(index)
                    leftPadding: 4
                    rightPadding: 4
                    text: modelData.header
                    font.family: Theme.tableHeader.family
                    font.pixelSize: Theme.tableHeader.pixelSize
                    font.weight: Theme.tableHeader.weight
                    font.italic: true
                    color: Theme.onSurfaceVariant
                    horizontalAlignment: modelData.numeric ? Text.AlignRight : Text.AlignLeft
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: text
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

    Repeater {
        model: table.rows
        Rectangle {
            id: row
            required property int index
            required property var modelData
            objectName: "vyrobekRow" + index
            width: table.width
            height: Math.max(44, cellRow.height + 12)
            color: index % 2 === 0 ? MyColors.rowStripe : MyColors.rowBase
            Row {
                id: cellRow
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: row.modelData
                    Text {
                        id: cell
                        required property int index
                        required property string modelData
                        width: table.cellWidth(index)
                        leftPadding: 4
                        rightPadding: 4
                        text: modelData
                        font: Theme.bodyMedium
                        color: Theme.onSurface
                        horizontalAlignment: (table.cols[index]?.numeric ?? false) ? Text.AlignRight : Text.AlignLeft
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Cell
                        Accessible.name: text
                        HoverHandler { id: hover }
                        ToolTip.visible: cell.truncated && hover.hovered
                        ToolTip.text: cell.text
                        ToolTip.delay: 400
                    }
                }
            }
        }
    }
}
