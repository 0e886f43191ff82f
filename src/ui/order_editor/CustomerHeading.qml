import QtQuick
import Tarvik.Theme

// The customer's name above the order's header: one line in the headline style.
Text {
    objectName: "objednavkaJmeno"
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 4
    font: Theme.headlineSmall
    color: Theme.onSurface
    elide: Text.ElideRight
    maximumLineCount: 1
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
