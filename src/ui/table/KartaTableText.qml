import QtQuick
import QtQuick.Controls.Material
import Tarvik.Theme

// A text cell: at most two lines cut with an ellipsis, right-aligned when numeric; the whole text
// as its tooltip.
Text {
    id: cell

    property bool numeric

    font: Theme.bodyMedium
    color: Theme.onSurface
    horizontalAlignment: numeric ? Text.AlignRight : Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight

    HoverHandler { id: hover }
    ToolTip.visible: text !== "" && hover.hovered
    ToolTip.text: text
    ToolTip.delay: 500
}
