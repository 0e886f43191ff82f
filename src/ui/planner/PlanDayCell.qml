pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Theme

// One day of the planner's calendar: its number (grey filled for today, darker for the selected day,
// red on weekends) and its reminders' markers in the bottom right corner: a dot per reminder for up to
// three, else counters of the done (green) and the open ones. Days of other months are not shown.
T.AbstractButton {
    id: cell

    // A cell of PlanovacLogic.cells().
    property var info: ({})
    readonly property bool filled: info.today === true || info.selected === true

    objectName: shown ? "planDay_" + info.iso : ""
    // Days of other months are not shown.
    readonly property bool shown: info.inMonth === true
    visible: shown
    enabled: shown
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    text: info.day ?? ""
    Accessible.role: Accessible.Button
    Accessible.name: info.name ?? ""

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        x: 1.5
        y: 1.5
        width: cell.width - 3
        height: cell.height - 3
        radius: 6
        color: cell.info.selected === true ? MyColors.calendarSelected
             : cell.info.today === true ? MyColors.calendarToday : "transparent"
        border.width: cell.filled ? 0 : 1
        border.color: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.5)
        StateLayer {
            anchors.fill: parent
            radius: 6
            control: cell
            tint: cell.filled ? MyColors.onColorFill : Theme.onSurface
        }
    }

    contentItem: Item {
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(4, (parent.height - height) / 2 - 6)
            text: cell.text
            font.family: Theme.bodyLarge.family
            font.pixelSize: 16
            font.bold: true
            color: cell.filled ? MyColors.onColorFill
                 : cell.info.weekend === true ? MyColors.weekendDay : Theme.onSurface
        }
    }

    // The markers, in the bottom right corner.
    Item {
        anchors.fill: parent

        Row {
            objectName: "planMarkers"
            visible: !cell.info.counters
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 3
            anchors.bottomMargin: 3
            Repeater {
                model: cell.info.dots ?? []
                Item {
                    id: dot
                    required property bool modelData
                    width: 9
                    height: 10
                    Rectangle {
                        objectName: dot.modelData ? "planDotDone" : "planDotOpen"
                        x: 1.5
                        width: 6
                        height: 6
                        radius: 3
                        color: dot.modelData ? MyColors.flagSet : Theme.primary
                    }
                }
            }
        }

        Row {
            visible: cell.info.counters === true
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 3
            anchors.bottomMargin: 3
            spacing: 3
            Rectangle {
                objectName: "planCountDone"
                visible: (cell.info.doneCount ?? 0) > 0
                width: 20
                height: 20
                radius: 10
                color: MyColors.flagSet
                readonly property string text: String(cell.info.doneCount ?? 0)
                Text {
                    anchors.centerIn: parent
                    text: parent.text
                    font: Theme.bodySmall
                    color: MyColors.onColorFill
                }
            }
            Rectangle {
                objectName: "planCountOpen"
                visible: (cell.info.openCount ?? 0) > 0
                width: 20
                height: 20
                radius: 10
                color: Theme.primary
                readonly property string text: String(cell.info.openCount ?? 0)
                Text {
                    anchors.centerIn: parent
                    text: parent.text
                    font: Theme.bodySmall
                    color: Theme.onPrimary
                }
            }
        }
    }
}
