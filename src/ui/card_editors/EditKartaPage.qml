pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.CardEditors
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Theme

// The card editor: the nine texts of a card, whether its orders count in the monthly report, and
// its deletion. args and result: navigation/editor_pages.h.
TarvikPage {
    id: page
    objectName: "editKartaPage"

    title: logic.title
    guarded: true
    backButtonCancels: true
    appBar.backIcon: "close"
    appBar.backTooltip: "Zrušit Úpravy"

    onBackRequested: (cancelled) => logic.leave(cancelled)

    EditKartaLogic {
        id: logic
        args: page.args
        onCloseRequested: (result) => page.close(result)
        onLeaveRequested: page.leave()
    }

    appBar.actions: SaveButton {
        id: saveButton
        objectName: "editKartaSave"
        text: "Uložit"
        enabled: !logic.busy
        onClicked: logic.save()
    }

    component FieldRow: Column {
        id: row
        required property var modelData
        required property int index
        readonly property string key: modelData.key
        property alias field: textField
        width: parent ? parent.width : 0
        spacing: 0

        Item { width: 1; height: 10 }
        OutlinedTextField {
            id: textField
            objectName: "field_" + row.key
            width: row.width
            label: row.modelData.label
            text: row.modelData.text
            surfaceColor: Theme.surface
            onTextChanged: logic.setText(row.key, text)
            FormKeys.mainButton: row.index === fieldRepeater.count - 1 ? saveButton : null
            // The name field: first in a new card, and again after the empty-name warning.
            Component.onCompleted: {
                if (row.key === "jmeno" && logic.isNew)
                    forceActiveFocus()
            }
        }
        Connections {
            target: logic
            enabled: row.key === "jmeno"
            function onNazevFocusRequested() { textField.forceActiveFocus() }
        }
        Item { width: 1; height: 10; visible: row.key === "fak_adr" }
        SwitchTile {
            objectName: "vykazSwitch"
            visible: row.key === "fak_adr"
            width: row.width
            title: "Zahrnovat v týdenním výkazu:"
            checked: logic.vykaz
            onToggledTo: (value) => logic.vykaz = value
        }
    }

    Flickable {
        id: scroller
        objectName: "editKartaScroller"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 8 + Math.max(0, (scroller.width - 16 - width) / 2)
            y: 8
            width: Math.min(scroller.width - 16, 720)

            Repeater {
                id: fieldRepeater
                model: logic.fields
                FieldRow {}
            }

            Column {
                width: parent.width
                visible: !logic.isNew
                Item { width: 1; height: 30 }
                Rectangle { width: parent.width; height: 1; color: Theme.outlineVariant }
                Item { width: 1; height: 16 }
                DeleteButton {
                    objectName: "editKartaDelete"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Smazat kartu!"
                    enabled: !logic.busy
                    onClicked: logic.deleteKarta()
                }
            }
        }
    }
}
