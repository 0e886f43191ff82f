import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Controls
import Tarvik.Theme
import Tarvik.Tour

// A tab of the home screen: its icon (with the count badge when it counts something) over its text.
TabButton {
    id: tab

    property string iconName
    property int count: 0
    property string countTooltip
    property color badgeColor: Theme.error
    property color badgeTextColor: Theme.onError
    property string tourKey

    readonly property color labelColor: checked ? Theme.tabLabel : Theme.tabUnselectedLabel

    implicitHeight: 72
    Accessible.name: text

    contentItem: Column {
        spacing: 4
        TabCountIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: tab.iconName
            count: tab.count
            tooltip: tab.countTooltip
            badgeColor: tab.badgeColor
            badgeTextColor: tab.badgeTextColor
            iconColor: tab.labelColor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.text
            font: Theme.labelLarge
            color: tab.labelColor
        }
    }

    TourTarget { key: tab.tourKey; item: tab; marginX: 25 }
}
