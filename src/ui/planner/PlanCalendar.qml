pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Controls
import Tarvik.Planner
import Tarvik.Theme

// The planner's month calendar: the month's title between the arrows with "Dnes", the Czech day
// names from Monday, and the months as pages of a horizontal view, each a grid of PlanDayCells.
// Swiping, the arrows and Page Up / Page Down page the months; the arrow keys move the selected day.
FocusScope {
    id: calendar

    required property PlanovacLogic logic
    readonly property real rowHeight: 58

    // As tall as the shown month's weeks.
    implicitHeight: header.height + weekdays.height + months.height
    activeFocusOnTab: true

    Keys.onPressed: (event) => {
        let days = 0
        if (event.key === Qt.Key_Left) days = -1
        else if (event.key === Qt.Key_Right) days = 1
        else if (event.key === Qt.Key_Up) days = -7
        else if (event.key === Qt.Key_Down) days = 7
        if (days !== 0) {
            calendar.logic.moveSelection(days)
            event.accepted = true
        } else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
            calendar.logic.pageBy(event.key === Qt.Key_PageUp ? -1 : 1)
            event.accepted = true
        }
    }

    Item {
        id: header
        width: parent.width
        height: 48

        IconButton {
            id: prev
            objectName: "planPrev"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            iconName: "chevron_left"
            tooltip: "Předchozí měsíc"
            enabled: calendar.logic.canPagePrev
            onClicked: { calendar.logic.pageBy(-1); calendar.forceActiveFocus() }
        }
        Text {
            objectName: "planMonthTitle"
            anchors.left: prev.right
            anchors.right: dnes.left
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: calendar.logic.monthTitle
            elide: Text.ElideRight
            font.family: Theme.titleMedium.family
            font.pixelSize: 17
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Button {
            id: dnes
            objectName: "planDnes"
            anchors.right: next.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Dnes"
            enabled: calendar.logic.dnesEnabled
            highlighted: true
            Material.elevation: 2
            Accessible.name: text
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "today"
                    size: 20
                    color: dnes.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: dnes.text
                    font: Theme.labelLarge
                    color: dnes.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
                }
            }
            onClicked: { calendar.logic.dnes(); calendar.forceActiveFocus() }
        }
        IconButton {
            id: next
            objectName: "planNext"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: "chevron_right"
            tooltip: "Další měsíc"
            enabled: calendar.logic.canPageNext
            onClicked: { calendar.logic.pageBy(1); calendar.forceActiveFocus() }
        }
    }

    Row {
        id: weekdays
        anchors.top: header.bottom
        width: parent.width
        height: 24
        Repeater {
            model: calendar.logic.weekdays
            Text {
                required property int index
                required property string modelData
                width: weekdays.width / 7
                height: weekdays.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                font: Theme.bodySmall
                color: index >= 5 ? MyColors.weekendDay : Theme.onSurfaceVariant
            }
        }
    }

    ListView {
        id: months
        objectName: "planMonths"
        anchors.top: weekdays.bottom
        width: parent.width
        height: calendar.logic.weekRows * calendar.rowHeight
        Behavior on height { NumberAnimation { duration: 150 } }
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        model: calendar.logic.monthPages
        currentIndex: -1
        preferredHighlightBegin: 0
        preferredHighlightEnd: width
        // Pages are as wide as the view: a new width keeps the shown month in place.
        onWidthChanged: {
            if (currentIndex >= 0)
                positionViewAtIndex(currentIndex, ListView.Beginning)
        }
        // A swipe ends on a page: that month is shown.
        onMovementEnded: calendar.logic.showPage(currentIndex)

        delegate: Item {
            id: monthPage
            required property int index
            readonly property var cells: calendar.logic.revision >= 0 ? calendar.logic.cells(index) : []
            width: months.width
            height: months.height
            clip: true

            Grid {
                objectName: "planGrid" + monthPage.index
                anchors.fill: parent
                columns: 7
                Repeater {
                    model: monthPage.cells
                    // Each place holds its day, a day of another month an empty place.
                    Item {
                        id: place
                        required property var modelData
                        width: monthPage.width / 7
                        height: calendar.rowHeight
                        PlanDayCell {
                            anchors.fill: parent
                            info: place.modelData
                            onClicked: { calendar.logic.pickDay(place.modelData.iso); calendar.forceActiveFocus() }
                        }
                    }
                }
            }
        }
    }

    function showCurrent(animated) {
        const page = calendar.logic.currentPage
        if (months.currentIndex === page)
            return
        months.currentIndex = page
        if (!animated)
            months.positionViewAtIndex(page, ListView.Beginning)
    }
    Component.onCompleted: calendar.showCurrent(false)
    Connections {
        target: calendar.logic
        function onRevisionChanged() { calendar.showCurrent(true) }
    }
}
