import QtQuick
import QtQuick.Templates as T
import Tarvik.Theme

// A one-line outlined text field with a floating label; the hint shows while it is empty.
T.TextField {
    id: control

    property string label
    property string hint
    property color surfaceColor: Theme.surfaceContainerHigh

    implicitWidth: 280
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    font: Theme.bodyLarge
    color: Theme.onSurface
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    Accessible.name: label

    Text {
        x: control.leftPadding
        y: control.topPadding
        height: control.height - control.topPadding - control.bottomPadding
        verticalAlignment: Text.AlignVCenter
        visible: control.text === "" && control.activeFocus
        text: control.hint
        font: control.font
        color: Theme.onSurfaceVariant
    }

    background: OutlinedField {
        label: control.label
        active: control.activeFocus
        floating: control.activeFocus || control.text !== ""
        surfaceColor: control.surfaceColor
    }
}
