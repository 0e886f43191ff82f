import QtQuick
import Tarvik.Controls

// A row of floating buttons at the bottom right of the width offered to it (16 free on either side),
// with an optional leading control at its left and `reserve` kept free after it. A collapsible
// group turns all its FabItems icon-only when they do not fit; any other group lays out in one row
// when the buttons fit and one button per line when they do not, aligned to the end.
Item {
    id: group

    // The width offered by the parent.
    property real maxWidth: parent ? parent.width : 0
    // Set on pages that show the help button, which takes the room it keeps free at the left.
    property bool besideHelpButton: false
    property real reserve: besideHelpButton ? 72 : 0
    property Item leading: null
    property real leadingWidth: 0
    property bool collapsible: true
    default property list<Item> items

    readonly property var fabItems: {
        const found = []
        for (let i = 0; i < items.length; ++i)
            found.push(Widgets.fabItemIn(items[i]))
        return found
    }
    readonly property var rowLayout: Widgets.fabRow(maxWidth, reserve, leading ? leadingWidth : null,
                                                    fabItems.map((fab) => fab ? fab.extendedWidth : null))
    readonly property bool compact: collapsible && rowLayout.compact
    // Without collapsing: one line per button when the row does not fit.
    readonly property bool overflowing: {
        if (collapsible)
            return false
        const widths = []
        for (let i = 0; i < items.length; ++i)
            widths.push(items[i].implicitWidth)
        return Widgets.fabRowOverflows(rowLayout.width - reserve - (leading ? leadingWidth : 0), widths)
    }

    width: rowLayout.width
    height: Math.max(buttons.height, leading ? leading.height : 0)
    // Above the message bar while it is shown.
    transform: Translate { y: -FloatingArea.lift }

    onCompactChanged: applyCompact()
    onFabItemsChanged: applyCompact()
    function applyCompact() {
        for (const fab of fabItems)
            if (fab)
                fab.compact = compact
    }

    onItemsChanged: {
        for (let i = 0; i < items.length; ++i)
            items[i].parent = buttons
    }
    onLeadingChanged: {
        if (leading) {
            leading.parent = group
            leading.anchors.left = group.left
            leading.anchors.bottom = group.bottom
        }
    }

    Grid {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        columns: group.overflowing ? 1 : Math.max(group.items.length, 1)
        spacing: 16
        horizontalItemAlignment: Grid.AlignRight
        verticalItemAlignment: Grid.AlignBottom
    }
}
