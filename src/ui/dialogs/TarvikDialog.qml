import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tarvik.Theme

// A modal dialog: centred title, content, and text buttons at the end, the confirming one first.
// It closes once, by answer(value) or by dismissal (Escape, a press outside it, dismiss()), and then
// reports `replied` exactly once.
T.Dialog {
    id: dialog

    property var args: ({})
    // The buttons, left to right.
    property alias buttons: buttonRow.data
    signal replied(var value, bool hasValue)

    property var _value
    property bool _hasValue: false

    function answer(value) {
        if (!opened && !visible)
            return
        _value = value
        _hasValue = true
        close()
    }
    function dismiss() { close() }

    onClosed: replied(_value, _hasValue)

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    // The width the dialog takes when the window has room, between 280 and 560; the content
    // follows the dialog's width, never the other way round.
    property real preferredWidth: 400
    width: Math.min(Math.max(280, Math.min(560, preferredWidth)), parent ? parent.width - 48 : 560)
    padding: 24
    topPadding: 16
    bottomPadding: 8

    implicitHeight: contentHeight + topPadding + bottomPadding
                    + (implicitHeaderHeight > 0 ? implicitHeaderHeight : 0)
                    + (implicitFooterHeight > 0 ? implicitFooterHeight : 0)

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.9; to: 1.0; easing.type: Easing.OutQuint; duration: 220 }
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; easing.type: Easing.OutCubic; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; easing.type: Easing.OutCubic; duration: 100 }
    }

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 6 }
    }

    header: Text {
        visible: dialog.title !== ""
        text: dialog.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        font: Theme.headlineSmall
        color: Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
    }

    footer: Item {
        visible: buttonRow.children.length > 0
        implicitHeight: visible ? buttonRow.implicitHeight + 24 + 8 : 24
        implicitWidth: buttonRow.implicitWidth + 48
        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.top: parent.top
            anchors.topMargin: 8
            spacing: 8
        }
    }

    T.Overlay.modal: Rectangle {
        color: MyColors.dialogScrim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
