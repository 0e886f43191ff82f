pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Theme

// A scrolling list with an empty space of `trailingHeight` after its last entry, so that the last
// item can scroll clear of floating buttons; without items only `emptyText`, centred.
Item {
    id: root

    property alias model: list.model
    property alias delegate: list.delegate
    property string emptyText
    property real trailingHeight: 0
    readonly property alias listView: list

    Text {
        objectName: "buildListEmpty"
        visible: list.count === 0
        anchors.centerIn: parent
        // The full width, centred: a width taken from the wrapped text's own would loop.
        width: Math.max(0, parent.width - 32)
        text: root.emptyText
        font.family: Theme.bodyMedium.family
        font.pixelSize: 16
        font.letterSpacing: Theme.bodyMedium.letterSpacing
        color: Theme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ListView {
        id: list
        objectName: "buildListView"
        anchors.fill: parent
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        footer: Item {
            width: 1
            height: root.trailingHeight
        }
        ScrollBar.vertical: ListScrollbar {}
    }
}
