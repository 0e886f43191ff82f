import QtQuick
import Tarvik.OrderEditor

// Both header panes: side by side, each half the width, or the left one above the right one.
Item {
    id: panes

    required property EditObjednavkaLogic logic
    property bool sideBySide: true

    implicitHeight: sideBySide ? Math.max(left.implicitHeight, right.implicitHeight)
                               : left.implicitHeight + right.implicitHeight

    HeadPaneLeft {
        id: left
        logic: panes.logic
        width: panes.sideBySide ? panes.width / 2 : panes.width
    }
    HeadPaneRight {
        id: right
        logic: panes.logic
        x: panes.sideBySide ? panes.width / 2 : 0
        y: panes.sideBySide ? 0 : left.implicitHeight
        width: panes.sideBySide ? panes.width / 2 : panes.width
    }
}
