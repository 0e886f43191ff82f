import QtQuick
import Tarvik.Theme

// The row number cell: index + 1 on one line, never cut, at the right of the cell's centre line.
Text {
    property int index

    text: index + 1
    font: Theme.bodySmall
    color: Theme.onSurfaceVariant
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
}
