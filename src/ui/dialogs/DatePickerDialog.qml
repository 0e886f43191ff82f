pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// The date picker: the chosen day above a Czech month grid from Monday. Arrows move the chosen
// day, Page Up and Page Down page the months, Enter confirms; "OK" answers with the day as an ISO
// text. args: {first, last, initial}.
TarvikDialog {
    id: dialog
    objectName: "datePickerDialog"
    preferredWidth: 360
    padding: 16
    topPadding: 0

    DatePickerLogic {
        id: logic
        first: dialog.args.first ?? ""
        last: dialog.args.last ?? ""
        initial: dialog.args.initial ?? ""
    }

    onOpened: grid.forceActiveFocus()

    header: Column {
        topPadding: 20
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 8
        spacing: 4
        Text {
            text: "Vyberte datum"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font: Theme.labelLarge
            color: Theme.onSurfaceVariant
        }
        Text {
            objectName: "datePickerSelected"
            text: logic.selectedTitle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.headlineMedium
            color: Theme.onSurface
        }
    }

    Column {
        width: dialog.availableWidth
        spacing: 4

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }

        Item {
            width: parent.width
            height: 48
            Text {
                objectName: "datePickerMonth"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: logic.monthTitle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.titleSmall
                color: Theme.onSurfaceVariant
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                IconButton {
                    objectName: "datePickerPrev"
                    iconName: "chevron_left"
                    tooltip: "Předchozí měsíc"
                    enabled: logic.canPagePrev
                    onClicked: { logic.page(-1); grid.forceActiveFocus() }
                }
                IconButton {
                    objectName: "datePickerNext"
                    iconName: "chevron_right"
                    tooltip: "Další měsíc"
                    enabled: logic.canPageNext
                    onClicked: { logic.page(1); grid.forceActiveFocus() }
                }
            }
        }

        Grid {
            id: grid
            objectName: "datePickerGrid"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 7
            focus: true
            readonly property real cell: Math.min(44, Math.floor(dialog.availableWidth / 7))

            Keys.onPressed: (event) => {
                let step = 0
                if (event.key === Qt.Key_Left) step = -1
                else if (event.key === Qt.Key_Right) step = 1
                else if (event.key === Qt.Key_Up) step = -7
                else if (event.key === Qt.Key_Down) step = 7
                if (step !== 0) {
                    logic.move(step)
                    event.accepted = true
                } else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                    logic.page(event.key === Qt.Key_PageUp ? -1 : 1)
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    okButton.clicked()
                    event.accepted = true
                }
            }

            Repeater {
                model: logic.weekdays
                Text {
                    required property string modelData
                    width: grid.cell
                    height: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                }
            }

            Repeater {
                model: logic.days
                // Days of the neighbouring months keep their cell empty.
                Item {
                    id: cell
                    required property var modelData
                    width: grid.cell
                    height: grid.cell
                T.AbstractButton {
                    id: dayButton
                    readonly property var modelData: cell.modelData
                    readonly property bool chosen: modelData.selected
                    objectName: "day_" + modelData.iso
                    anchors.fill: parent
                    visible: modelData.inMonth
                    enabled: modelData.allowed
                    hoverEnabled: true
                    focusPolicy: Qt.NoFocus
                    text: modelData.day
                    Accessible.name: modelData.name
                    onClicked: { logic.pick(modelData.iso); grid.forceActiveFocus() }

                    background: Rectangle {
                        anchors.centerIn: parent
                        width: 40
                        height: 40
                        radius: 20
                        color: dayButton.chosen ? Theme.primary : "transparent"
                        border.width: dayButton.modelData.today && !dayButton.chosen ? 1 : 0
                        border.color: Theme.primary
                        StateLayer {
                            anchors.fill: parent
                            radius: 20
                            control: dayButton
                            tint: dayButton.chosen ? Theme.onPrimary : Theme.onSurface
                        }
                    }
                    contentItem: Text {
                        text: dayButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: Theme.bodyLarge
                        color: dayButton.chosen ? Theme.onPrimary
                             : !dayButton.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                             : dayButton.modelData.today ? Theme.primary : Theme.onSurface
                    }
                }
                }
            }
        }
    }

    buttons: [
        TextButton { id: okButton; objectName: "datePickerOk"; text: "OK"; onClicked: dialog.answer(logic.selected) },
        TextButton { objectName: "datePickerCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
