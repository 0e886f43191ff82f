import QtQuick
import Tarvik.Theme

// A count badge: labelSmall on a pill at least 16 × 16.
Rectangle {
    property alias text: label.text
    property alias textColor: label.color

    implicitWidth: Math.max(16, label.implicitWidth + 8)
    implicitHeight: 16
    radius: 8
    color: Theme.error

    Text {
        id: label
        anchors.centerIn: parent
        font: Theme.labelSmall
        color: Theme.onError
    }
}
