import QtQuick
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Theme

// An entry of the drawer: a text button as wide as the drawer, its icon, a gap of 8 and its text,
// which wraps. Enter presses it as Space does.
T.Button {
    id: control

    property string iconName
    readonly property int iconSize: 24

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftInset: 8
    rightInset: 8
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    spacing: 8
    font: Theme.labelLarge
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Row {
        spacing: control.spacing
        Icon {
            name: control.iconName
            size: control.iconSize
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: control.availableWidth - control.iconSize - control.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: Theme.primary
            wrapMode: Text.Wrap
        }
    }

    background: Rectangle {
        implicitHeight: 44
        radius: height / 2
        color: "transparent"
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            control: control
            tint: Theme.primary
        }
    }
}
