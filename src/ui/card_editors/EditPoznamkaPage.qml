import QtQuick
import QtQuick.Controls
import Tarvik.CardEditors
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Theme

// The reminder editor: the card it is for, its due date (through the date picker) and its text.
// args and result: navigation/editor_pages.h.
TarvikPage {
    id: page
    objectName: "editPoznamkaPage"

    title: logic.title
    guarded: true
    backButtonCancels: true
    appBar.backIcon: "close"
    appBar.backTooltip: "Zrušit úpravy"

    onBackRequested: (cancelled) => logic.leave(cancelled)

    EditPoznamkaLogic {
        id: logic
        args: page.args
        text: textField.text
        onCloseRequested: (result) => page.close(result)
        onLeaveRequested: page.leave()
        onTextFocusRequested: textField.forceActiveFocus()
    }

    Component.onCompleted: textField.forceActiveFocus()

    appBar.actions: SaveButton {
        id: saveButton
        objectName: "editPoznamkaSave"
        text: "Uložit"
        enabled: !logic.busy
        onClicked: logic.save()
    }

    Flickable {
        id: scroller
        objectName: "editPoznamkaScroller"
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

            Item { width: 1; height: 10 }
            Row {
                spacing: 16
                Icon {
                    visible: logic.hasKarta
                    anchors.verticalCenter: parent.verticalCenter
                    name: "business"
                    size: 28
                    color: Theme.onSurfaceVariant
                }
                Text {
                    objectName: "poznamkaHeading"
                    width: column.width - (logic.hasKarta ? 44 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: logic.heading
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    font: Theme.headlineSmall
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
            }
            Item { width: 1; height: 10 }
            Item {
                width: parent.width
                height: 56
                Icon {
                    id: calendarIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "calendar_today"
                    color: Theme.onSurfaceVariant
                }
                Text {
                    id: dateLabel
                    anchors.left: calendarIcon.right
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Datum:"
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
                TextButton {
                    objectName: "poznamkaDate"
                    anchors.left: dateLabel.right
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: logic.currentDate
                    font.pixelSize: Theme.titleMedium.pixelSize
                    enabled: !logic.busy
                    // The press takes the focus first; the field's focus is read before it.
                    focusPolicy: Qt.TabFocus
                    Accessible.name: "Datum: " + text
                    onClicked: logic.openDatePicker(textField.activeFocus)
                }
            }
            Item { width: 1; height: 20 }
            OutlinedTextArea {
                id: textField
                objectName: "poznamkaText"
                width: parent.width
                label: "Poznámka"
                hint: "Přidat poznámku"
                text: logic.initialText
                surfaceColor: Theme.surface
                FormKeys.mainButton: saveButton
            }
        }
    }
}
