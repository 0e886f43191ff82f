pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// The month and year of the report: a year line with arrows and the twelve months, of which only
// those in the request's range can be picked. Answers the picked month as year × 12 + month; Enter
// answers as "OK" does.
TarvikDialog {
    id: dialog
    objectName: "dialogMonthYear"

    property int year: MonthYearPicker.startYear(args)
    // The picked month as year × 12 + month; starts at the initial month, even outside the range.
    property int selected: args.initial ?? 0

    title: args.title ?? ""
    preferredWidth: 340 + 2 * 24

    contentItem: Column {
        spacing: 8
        focus: true
        // Enter answers the picked month, as "OK" does.
        Keys.onReturnPressed: okButton.clicked()
        Keys.onEnterPressed: okButton.clicked()

        Item {
            width: parent.width
            height: 48
            IconButton {
                objectName: "yearBefore"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                iconName: "chevron_left"
                tooltip: String(dialog.year - 1)
                enabled: MonthYearPicker.hasYearBefore(dialog.args, dialog.year)
                onClicked: dialog.year -= 1
            }
            Text {
                objectName: "yearText"
                anchors.centerIn: parent
                text: String(dialog.year)
                font: Theme.titleLarge
                color: Theme.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                objectName: "yearAfter"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: "chevron_right"
                tooltip: String(dialog.year + 1)
                enabled: MonthYearPicker.hasYearAfter(dialog.args, dialog.year)
                onClicked: dialog.year += 1
            }
        }

        Grid {
            width: parent.width
            columns: 3
            spacing: 4
            bottomPadding: 16

            Repeater {
                model: 12
                MonthButton {}
            }
        }
    }

    component MonthButton: AbstractButton {
        id: monthButton
        required property int index
        readonly property int month: index + 1
        readonly property bool isSelected: MonthYearPicker.monthIndex(dialog.year, month) === dialog.selected
        readonly property bool selectable: MonthYearPicker.selectable(dialog.args, dialog.year, month)

        objectName: "month" + month
        width: (parent.width - 2 * 4) / 3
        height: 40
        enabled: selectable
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        text: MonthYearPicker.monthName(month)
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: isSelected

        background: Rectangle {
            radius: height / 2
            color: monthButton.isSelected ? Theme.primary : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
            StateLayer {
                anchors.fill: parent
                radius: parent.radius
                control: monthButton
                tint: monthButton.isSelected ? Theme.onPrimary : Theme.onSurface
            }
        }
        contentItem: Text {
            text: monthButton.text
            font: Theme.labelLarge
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: monthButton.isSelected ? Theme.onPrimary
                 : monthButton.selectable ? Theme.onSurface
                 : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.3)
        }
        onClicked: dialog.selected = MonthYearPicker.monthIndex(dialog.year, month)
    }

    buttons: [
        TextButton {
            id: okButton
            objectName: "dialogOk"
            text: "OK"
            fillColor: Theme.primary
            contentColor: Theme.onPrimary
            onClicked: dialog.answer(dialog.selected)
        },
        TextButton { objectName: "dialogCancel"; text: "Zrušit"; onClicked: dialog.dismiss() }
    ]
}
