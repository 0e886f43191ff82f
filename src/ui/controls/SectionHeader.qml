import QtQuick
import Tarvik.Theme

// The title of a group of settings: titleSmall in the primary colour, 20 free above.
Text {
    topPadding: 20
    leftPadding: 16
    rightPadding: 16
    bottomPadding: 4
    font: Theme.titleSmall
    color: Theme.primary
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
