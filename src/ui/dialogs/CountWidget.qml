import QtQuick
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// The quantity stepper: plus, the count (which opens the number dialog), minus. Without `editable`
// every part is disabled. Reports new counts with `changed`.
Row {
    id: widget

    property int value
    property int min: 0
    property int max: 9999
    property bool editable: true
    property bool dense: false
    signal changed(int count)

    spacing: 0
    layoutDirection: Qt.LeftToRight

    CountLogic {
        id: logic
        value: widget.value
        min: widget.min
        max: widget.max
        editable: widget.editable
        onChanged: (count) => widget.changed(count)
    }

    IconButton {
        objectName: "countPlus"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "add"
        iconSize: widget.dense ? 28 : 36
        padding: widget.dense ? 2 : 4
        iconColor: Theme.primary
        enabled: logic.plusEnabled
        tooltip: ""
        Accessible.name: "Přidat kus"
        onClicked: logic.plus()
    }

    T.Button {
        id: count
        objectName: "countValue"
        anchors.verticalCenter: parent.verticalCenter
        width: widget.dense ? 34 : 38
        height: widget.dense ? 32 : 40
        leftPadding: widget.dense ? 0 : 2
        rightPadding: leftPadding
        enabled: widget.editable
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: String(widget.value)
        Accessible.description: "Počet kusů výrobku"
        onClicked: logic.edit()

        contentItem: Text {
            text: widget.value
            font.family: Theme.bodyMedium.family
            font.pixelSize: widget.dense ? 18 : 20
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: StateLayer {
            radius: 8
            control: count
            tint: Theme.primary
        }
    }

    IconButton {
        objectName: "countMinus"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "remove"
        iconSize: widget.dense ? 28 : 36
        padding: widget.dense ? 2 : 4
        iconColor: Theme.primary
        enabled: logic.minusEnabled
        tooltip: ""
        Accessible.name: "Ubrat kus"
        onClicked: logic.minus()
    }
}
