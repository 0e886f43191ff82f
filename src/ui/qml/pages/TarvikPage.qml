import QtQuick
import Tarvik

// A page of the page stack with its app bar. It leaves the stack through back() (the back button,
// Escape) or close(result); its pageScope is closed the moment it leaves, so that work it started
// publishes nothing afterwards.
FocusScope {
    id: page

    property string title
    property var args: ({})
    property alias appBar: bar
    default property alias content: body.data
    readonly property PageScope pageScope: PageScope {}

    signal finished(var result, bool hasResult)

    function back() { finished(undefined, false) }
    function close(result) { finished(result, true) }

    Keys.onEscapePressed: (event) => { page.back(); event.accepted = true }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: page.title
        onBackClicked: page.back()
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
    }
}
