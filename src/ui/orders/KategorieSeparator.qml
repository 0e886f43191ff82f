import QtQuick
import Tarvik.Theme

// A heading of a product list or of a category pane: a full-width bar in the category's colour with
// the name in bold, 8 px of space above it.
Item {
    id: separator

    property string text
    readonly property color barColor: MyColors.kategorieColor(text)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: bar.height + 8

    Rectangle {
        id: bar
        y: 8
        width: separator.width
        height: label.implicitHeight + 8
        color: separator.barColor

        Text {
            id: label
            x: 8
            width: parent.width - 16
            anchors.verticalCenter: parent.verticalCenter
            text: separator.text
            font.family: Theme.bodyMedium.family
            font.pixelSize: 15
            font.bold: true
            color: MyColors.onKategorieColor(separator.barColor)
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
