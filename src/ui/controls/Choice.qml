import QtQuick
import Tarvik.Theme

// A setting chosen among a few values: its title, an optional subtitle, and a segmented button
// filling the width with exactly one segment selected.
Column {
    id: choice

    property string title
    property string subtitle
    property var labels: []
    property int selectedIndex: 0
    signal chosen(int index)

    spacing: 4
    topPadding: 8
    bottomPadding: 8
    leftPadding: 16
    rightPadding: 16

    Text {
        width: choice.width - choice.leftPadding - choice.rightPadding
        text: choice.title
        font: Theme.bodyLarge
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        width: choice.width - choice.leftPadding - choice.rightPadding
        visible: text !== ""
        text: choice.subtitle
        font: Theme.bodySmall
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 4 }
    SegmentedButton {
        objectName: choice.objectName + "Segments"
        width: choice.width - choice.leftPadding - choice.rightPadding
        labels: choice.labels
        selectedIndex: choice.selectedIndex
        showCheck: false
        onChosen: (index) => choice.chosen(index)
    }
}
