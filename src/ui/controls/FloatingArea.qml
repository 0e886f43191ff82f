pragma Singleton
import QtQuick

// The room the message bar takes at the bottom of the window while it is shown: every group of
// floating buttons rises by it, so that the bar covers none of them.
QtObject {
    property real lift: 0
}
