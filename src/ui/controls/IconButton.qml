import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import Tarvik.Theme

// A round icon button; its tooltip is also its accessible name.
T.Button {
    id: control

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.onSurfaceVariant
    property string tooltip

    implicitWidth: iconSize + leftPadding + rightPadding
    implicitHeight: iconSize + topPadding + bottomPadding
    padding: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: tooltip !== "" ? tooltip : text

    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 500

    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.enabled ? control.iconColor
                               : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    }

    background: StateLayer {
        implicitWidth: 40
        implicitHeight: 40
        radius: Math.min(width, height) / 2
        control: control
        tint: control.iconColor
    }
}
