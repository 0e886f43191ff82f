import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Theme

// A page of the page stack with its app bar. It leaves the stack through back() (the back button,
// Escape; Escape only without modifiers) or close(result); its pageScope is closed the moment it leaves, so that work it started
// publishes nothing afterwards.
FocusScope {
    id: page

    property string title
    property var args: ({})
    property alias appBar: bar
    default property alias content: body.data
    readonly property PageScope pageScope: PageScope {}

    // A page with a leave question: back() only asks through backRequested, and the page answers
    // with leave() when it may go.
    property bool guarded: false
    // The back button of a guarded page cancels (a cross) instead of going back.
    property bool backButtonCancels: false

    signal finished(var result, bool hasResult)
    signal backRequested(bool cancelled)

    function back() {
        if (guarded)
            backRequested(false)
        else
            finished(undefined, false)
    }
    function leave() { finished(undefined, false) }
    function close(result) { finished(result, true) }

    Keys.onEscapePressed: (event) => {
        if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
            return
        page.back()
        event.accepted = true
    }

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
        onBackClicked: {
            if (page.guarded)
                page.backRequested(page.backButtonCancels)
            else
                page.back()
        }
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
    }
}
