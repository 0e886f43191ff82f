import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import Tarvik.Controls
import Tarvik.Theme

// An action cell button: a filled square of 32 × 32 with corner radius 6 and a 20 px icon; white on
// its colour, or the primary colours without one. Its tooltip is its accessible name.
T.Button {
    id: control

    property string iconName
    property string tooltip
    property color color: "transparent"

    readonly property bool ownColour: color.a > 0
    implicitWidth: 36
    implicitHeight: 36
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: tooltip

    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 500

    background: Rectangle {
        x: 2
        y: 2
        width: 32
        height: 32
        radius: 6
        color: !control.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
               : control.ownColour ? control.color : Theme.primary
        StateLayer {
            anchors.fill: parent
            radius: 6
            control: control
            tint: control.ownColour ? MyColors.onColorFill : Theme.onPrimary
        }
    }

    contentItem: Icon {
        name: control.iconName
        size: 20
        color: !control.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
               : control.ownColour ? MyColors.onColorFill : Theme.onPrimary
    }
}
