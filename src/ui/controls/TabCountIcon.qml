import QtQuick
import QtQuick.Controls.Material
import Tarvik.Controls
import Tarvik.Theme

// A tab icon with a count badge (up to "99+"), shown only for counts above 0; with a count the
// tooltip names it exactly.
Item {
    id: tabIcon

    property string iconName
    property int count
    property string tooltip
    property color badgeColor: Theme.error
    property color badgeTextColor: Theme.onError
    property color iconColor: Theme.onSurface

    readonly property string countTooltip: Widgets.tabCountTooltip(tooltip, count)
    readonly property bool hasBadge: count > 0

    implicitWidth: 24
    implicitHeight: 24
    Accessible.role: Accessible.StaticText
    Accessible.name: countTooltip !== "" ? countTooltip : tooltip

    Icon {
        anchors.centerIn: parent
        name: tabIcon.iconName
        color: tabIcon.iconColor
    }

    Badge {
        objectName: "tabBadge"
        visible: tabIcon.hasBadge
        x: parent.width - 10
        y: -4
        text: Widgets.tabBadgeText(tabIcon.count)
        color: tabIcon.badgeColor
        textColor: tabIcon.badgeTextColor
    }

    HoverHandler { id: hover }
    ToolTip.visible: countTooltip !== "" && hover.hovered
    ToolTip.text: countTooltip
    ToolTip.delay: 500
}
