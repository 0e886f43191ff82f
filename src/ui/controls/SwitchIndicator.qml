import QtQuick
import Tarvik.Theme

// The Material 3 switch: a track with a thumb that grows and moves to the end when on.
Rectangle {
    id: track

    property bool checked
    property bool pressed
    property bool enabled: true

    implicitWidth: 52
    implicitHeight: 32
    radius: 16
    color: checked ? Theme.primary : Theme.surfaceContainerHighest
    border.width: checked ? 0 : 2
    border.color: Theme.outline
    opacity: enabled ? 1 : 0.38
    Behavior on color { ColorAnimation { duration: 150 } }

    Rectangle {
        property real size: track.pressed ? 28 : track.checked ? 24 : 16
        width: size
        height: size
        radius: size / 2
        anchors.verticalCenter: parent.verticalCenter
        x: track.checked ? track.width - 4 - size : (track.pressed ? 2 : 8)
        color: track.checked ? Theme.onPrimary : Theme.outline
        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on size { NumberAnimation { duration: 100 } }
    }
}
