import QtQuick
import QtQuick.Templates as T
import Tarvik.Theme

// A list tile with a title, a subtitle and a switch at its end showing `checked`; a press anywhere
// on it reports the opposite, and the owner decides.
T.AbstractButton {
    id: control

    property string title
    property string subtitle
    signal toggledTo(bool value)

    implicitHeight: Math.max(56, texts.implicitHeight + 16)
    implicitWidth: texts.implicitWidth + indicator.width + 40
    leftPadding: 16
    rightPadding: 24
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: true
    Accessible.checked: checked

    onClicked: toggledTo(!checked)

    background: StateLayer {
        control: control
        tint: Theme.onSurface
    }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: control.leftPadding
        anchors.right: indicator.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: control.title
            font: Theme.bodyLarge
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: control.subtitle
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    SwitchIndicator {
        id: indicator
        anchors.right: parent.right
        anchors.rightMargin: control.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        checked: control.checked
        pressed: control.pressed
        enabled: control.enabled
    }
}
