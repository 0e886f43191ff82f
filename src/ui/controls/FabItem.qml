pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tarvik.Controls
import Tarvik.Theme

// A floating button: extended (icon and label, exactly `extendedWidth` wide) or, when its group
// turns it compact, round with only the icon and the label as its tooltip. Outside a group it is
// always extended.
T.Button {
    id: control

    readonly property bool isFabItem: true
    property bool compact: false
    property string heroTag
    property string iconName
    property string label
    property string tooltip
    property color backgroundColor: Theme.primary
    property color foregroundColor: Theme.onPrimary
    readonly property color contentColor: enabled ? foregroundColor
                                                  : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    readonly property real extendedWidth: Widgets.fabExtendedWidth(label)

    width: compact ? 56 : extendedWidth
    height: 56
    implicitWidth: width
    implicitHeight: height
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: Theme.labelLarge
    Accessible.name: label

    readonly property string shownTooltip: compact ? label : tooltip
    ToolTip.visible: shownTooltip !== "" && hovered
    ToolTip.text: shownTooltip
    ToolTip.delay: 500

    HoverHandler { cursorShape: control.compact ? Qt.ArrowCursor : Qt.PointingHandCursor }

    background: Rectangle {
        radius: 16
        color: control.enabled ? control.backgroundColor
                               : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        layer.enabled: control.enabled
        layer.effect: ElevationEffect { elevation: control.pressed ? 8 : 6 }
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            control: control
            tint: control.foregroundColor
        }
    }

    contentItem: Item {
        Icon {
            x: control.compact ? (parent.width - width) / 2 : 16
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: control.contentColor
        }
        Text {
            objectName: "fabLabel"
            visible: !control.compact
            x: 16 + 24 + 8
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
            font: control.font
            color: control.contentColor
        }
    }
}
