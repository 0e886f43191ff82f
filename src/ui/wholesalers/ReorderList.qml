import QtQuick
import QtQuick.Controls
import Tarvik.Wholesalers

// A list whose rows are moved by dragging their handle. While a row is dragged the rows it passes
// make way; when it is dropped the list reports where it was taken and the row where it ends
// (moved); the model's own move then puts it there.
ListView {
    id: view

    // The row being dragged (-1: none), the row it would end at, and how far it was dragged.
    property int takenRow: -1
    property int hoverRow: -1
    property real dragOffset: 0
    property real takenPitch: 0
    readonly property bool dragging: takenRow >= 0

    signal moved(int taken, int dropped)

    // Called by a row's handle.
    function take(row, pitch) {
        takenRow = row
        hoverRow = row
        takenPitch = pitch
        dragOffset = 0
    }
    function dragBy(offset) {
        if (!dragging)
            return
        dragOffset = offset
        hoverRow = ReorderRules.dropRow(takenRow, offset, takenPitch, count)
    }
    function drop() {
        if (!dragging)
            return
        const taken = takenRow
        const dropped = hoverRow
        takenRow = -1
        hoverRow = -1
        dragOffset = 0
        if (taken !== dropped)
            moved(taken, dropped)
    }
    // How far a row stands off its place while another is dragged.
    function offsetOf(row) {
        if (!dragging)
            return 0
        if (row === takenRow)
            return dragOffset
        return ReorderRules.shiftOf(row, takenRow, hoverRow) * takenPitch
    }

    interactive: !dragging
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
}
