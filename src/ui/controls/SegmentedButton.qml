pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tarvik.Theme

// A row of segments of which one (or, when allowed, none) is selected. Choosing a segment only
// reports it; the owner decides what is selected.
Item {
    id: root

    property var labels: []
    property int selectedIndex: -1
    property bool showCheck: true
    // Pressing the selected segment reports -1 (deselect) when set; otherwise it reports nothing.
    property bool emptySelectionAllowed: false
    signal chosen(int index)

    // Every segment as wide as the widest one needs.
    implicitWidth: {
        let widest = 0
        for (let i = 0; i < repeater.count; ++i) {
            const segment = repeater.itemAt(i)
            if (segment)
                widest = Math.max(widest, segment.implicitWidth)
        }
        return widest * labels.length
    }
    implicitHeight: {
        let tallest = 40
        for (let i = 0; i < repeater.count; ++i) {
            const segment = repeater.itemAt(i)
            if (segment)
                tallest = Math.max(tallest, segment.implicitHeight)
        }
        return tallest
    }
    Accessible.role: Accessible.Grouping

    readonly property real _segmentWidth: labels.length > 0 ? width / labels.length : 0

    Row {
        id: row
        anchors.fill: parent

        Repeater {
            id: repeater
            model: root.labels

            T.AbstractButton {
                id: segment

                required property int index
                required property string modelData
                readonly property bool selected: index === root.selectedIndex
                readonly property bool first: index === 0
                readonly property bool last: index === root.labels.length - 1

                objectName: "segment_" + modelData
                width: root._segmentWidth
                height: root.height
                implicitWidth: labelMetrics.advanceWidth + (root.showCheck ? 26 : 0) + 24
                implicitHeight: Math.max(40, label.implicitHeight + 12)

                TextMetrics {
                    id: labelMetrics
                    font: Theme.labelLarge
                    text: segment.modelData
                }
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                checkable: false
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected

                onClicked: {
                    if (!selected)
                        root.chosen(index)
                    else if (root.emptySelectionAllowed)
                        root.chosen(-1)
                }

                // Rounded at the outer ends only: a stadium with its inner half squared off.
                Item {
                    anchors.fill: parent
                    visible: segment.selected
                    Rectangle {
                        anchors.fill: parent
                        radius: segment.first || segment.last ? height / 2 : 0
                        color: Theme.secondaryContainer
                    }
                    Rectangle {
                        visible: segment.first !== segment.last
                        width: parent.width / 2
                        height: parent.height
                        x: segment.first ? parent.width / 2 : 0
                        color: Theme.secondaryContainer
                    }
                }
                StateLayer {
                    anchors.fill: parent
                    radius: segment.first && segment.last ? height / 2 : 0
                    control: segment
                    tint: Theme.onSurface
                }

                Row {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, segment.width - 16)
                    spacing: 8
                    Icon {
                        id: check
                        visible: root.showCheck && segment.selected
                        name: "check"
                        size: 18
                        color: Theme.onSecondaryContainer
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        id: label
                        width: Math.min(implicitWidth, segment.width - 16 - (check.visible ? 26 : 0))
                        text: segment.modelData
                        font: Theme.labelLarge
                        color: segment.selected ? Theme.onSecondaryContainer : Theme.onSurface
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                Rectangle {
                    visible: !segment.last
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: Theme.outline
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
    }
}
