import QtQuick
import QtQuick.Templates as T
import Tarvik.Theme

// A text button: the label in the content colour on a stadium-shaped state layer; optionally
// filled (the save and delete buttons) and with a leading icon.
T.Button {
    id: control

    property color contentColor: Theme.primary
    property color fillColor: "transparent"
    property real radius: height / 2
    property string iconName
    property bool outlined: false

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: fillColor.a > 0 || outlined ? 24 : 12
    rightPadding: leftPadding
    topPadding: 10
    bottomPadding: 10
    spacing: 8
    font: Theme.labelLarge
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    readonly property color _content: enabled ? contentColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                         Theme.onSurface.b, 0.38)

    contentItem: Row {
        spacing: control.spacing
        Icon {
            visible: control.iconName !== ""
            name: control.iconName
            size: 18
            color: control._content
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: control.text
            font: control.font
            color: control._content
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 40
        radius: control.radius
        border.width: control.outlined ? 1 : 0
        border.color: control.enabled ? Theme.outline : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                 Theme.onSurface.b, 0.12)
        color: control.enabled ? control.fillColor
                               : (control.fillColor.a > 0 ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                    Theme.onSurface.b, 0.12) : "transparent")
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            control: control
            tint: control.contentColor
        }
    }
}
