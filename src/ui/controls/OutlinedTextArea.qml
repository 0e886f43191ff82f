import QtQuick
import QtQuick.Templates as T
import Tarvik.Theme

// An outlined text field of any number of lines, growing with its text, with a floating label and
// a hint shown while it is empty.
T.TextArea {
    id: control

    property string label
    property string hint
    property color surfaceColor: Theme.surfaceContainerHigh

    implicitWidth: 280
    implicitHeight: Math.max(56, contentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    font: Theme.bodyLarge
    color: Theme.onSurface
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    Accessible.name: label

    Text {
        x: control.leftPadding
        y: control.topPadding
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
