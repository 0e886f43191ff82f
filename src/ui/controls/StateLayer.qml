import QtQuick
import QtQuick.Templates as T

// The translucent overlay of a pressed, hovered or focused control, in the control's content colour.
Rectangle {
    property T.AbstractButton control
    property color tint

    color: tint
    opacity: !control || !control.enabled ? 0
           : control.pressed ? 0.12 : (control.hovered || control.visualFocus) ? 0.08 : 0
    Behavior on opacity { NumberAnimation { duration: 100 } }
}
