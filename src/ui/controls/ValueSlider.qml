import QtQuick
import QtQuick.Controls.Material
import Tarvik.Theme

// The slider of a value dialog over a range map {lo, hi, stepSize}, optionally with its end values
// as labels. It shows `value` and reports every move; the dialog decides the value it keeps.
Item {
    id: root

    property var range: ({ lo: 0, hi: 100, stepSize: 1 })
    property real value
    property bool endLabels: true
    property string accessibleName
    signal moved(real position)

    implicitWidth: 320
    implicitHeight: slider.implicitHeight

    Text {
        id: loLabel
        visible: root.endLabels
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.range.lo + "%"
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
    }

    Slider {
        id: slider
        objectName: "valueSlider"
        anchors.left: root.endLabels ? loLabel.right : parent.left
        anchors.right: root.endLabels ? hiLabel.left : parent.right
        anchors.leftMargin: root.endLabels ? 8 : 0
        anchors.rightMargin: root.endLabels ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        from: root.range.lo
        to: root.range.hi
        stepSize: root.range.stepSize
        snapMode: Slider.SnapAlways
        value: root.value
        focusPolicy: Qt.StrongFocus
        Material.accent: Theme.primary
        Accessible.name: root.accessibleName
        onMoved: {
            root.moved(value)
            value = Qt.binding(() => root.value)
        }
    }

    Text {
        id: hiLabel
        visible: root.endLabels
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.range.hi + "%"
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
    }
}
