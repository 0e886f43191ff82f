import QtQuick
import Tarvik.Table

// A row of a kit table: one cell per column, each padded 4 on either side and as tall as the
// tallest; the cells after the first `leadingCount` lie in one tap area that ends with the 12 free
// pixels at the row's end.
Rectangle {
    id: row

    property var cols: []
    property int leadingCount: 0
    // The name the tap area reads out; the row's texts unless given.
    property string accessibleName
    default property list<Item> cells
    signal tapped()

    readonly property var widths: KartaTable.widths(cols, width)
    readonly property real cellHeight: {
        let tallest = 0
        for (let i = 0; i < cells.length; ++i)
            tallest = Math.max(tallest, cells[i].implicitHeight)
        return tallest
    }

    implicitHeight: Math.max(44, cellHeight + 8)
    Behavior on color { ColorAnimation { duration: 200 } }

    function cellX(index) {
        let x = 0
        for (let i = 0; i < index; ++i)
            x += widths[i] ?? 0
        return x
    }

    function spokenText() {
        const texts = []
        for (let i = leadingCount; i < cells.length; ++i)
            if (cells[i].text !== undefined && cells[i].text !== "")
                texts.push(cells[i].text)
        return texts.join(", ")
    }

    Item {
        id: tapArea
        objectName: "kartaRowTap"
        x: row.cellX(row.leadingCount)
        width: row.width - x
        height: row.height
        Accessible.role: Accessible.Button
        Accessible.name: row.accessibleName !== "" ? row.accessibleName : row.spokenText()
        Accessible.onPressAction: row.tapped()

        TapHandler { onTapped: row.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    Item {
        id: cellLayer
        anchors.fill: parent
    }

    onCellsChanged: {
        for (let i = 0; i < cells.length; ++i) {
            const cell = cells[i]
            const index = i
            cell.parent = cellLayer
            cell.x = Qt.binding(() => row.cellX(index) + 4)
            cell.width = Qt.binding(() => Math.max((row.widths[index] ?? 0) - 8, 0))
            cell.height = Qt.binding(() => row.cellHeight)
            cell.y = Qt.binding(() => (row.height - row.cellHeight) / 2)
        }
    }
}
