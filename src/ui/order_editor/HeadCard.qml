import QtQuick
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Theme

// One tile of the order's header: the icon, then the label and the value as a flat button that
// opens the value's picker, and a second line under it. A tile without an action shows its value
// plainly and does not react.
Item {
    id: card

    property string iconName
    // {label, value, subtitle, highlight} (EditObjednavkaLogic's tiles).
    property var tile: ({})
    property bool active: true
    signal activated()

    readonly property string label: tile.label ?? ""
    readonly property string value: tile.value ?? ""
    readonly property string subtitle: tile.subtitle ?? ""
    readonly property bool highlight: tile.highlight ?? false

    implicitHeight: Math.max(36, content.implicitHeight + 2)

    Icon {
        id: leading
        x: 16
        y: content.y + buttonArea.y + (buttonArea.height - height) / 2
        name: card.iconName
        color: Theme.onSurfaceVariant
    }

    Column {
        id: content
        anchors.left: leading.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter

        Item {
            id: buttonArea
            width: row.width + 16
            height: Math.max(34, row.height + 8)

            T.AbstractButton {
                id: button
                objectName: card.objectName + "Button"
                anchors.fill: parent
                enabled: card.active
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: (card.label !== "" ? card.label + " " : "") + card.value
                onClicked: card.activated()
                background: StateLayer {
                    radius: 17
                    control: button
                    tint: Theme.primary
                }
            }
            // Over the button, which takes the presses through the texts.
            Row {
                id: row
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    id: labelText
                    visible: card.label !== ""
                    anchors.baseline: valueText.baseline
                    text: card.label
                    font: Theme.labelLarge
                    color: Theme.onSurfaceVariant
                }
                Text {
                    id: valueText
                    objectName: card.objectName + "Value"
                    width: Math.min(implicitWidth, content.width - 16
                                    - (labelText.visible ? labelText.implicitWidth + row.spacing : 0))
                    text: card.value
                    font.family: Theme.titleMedium.family
                    font.pixelSize: Theme.titleMedium.pixelSize
                    font.weight: card.highlight ? Font.Bold : Theme.titleMedium.weight
                    color: card.highlight ? MyColors.urgent : (card.active ? Theme.primary : Theme.onSurface)
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            objectName: card.objectName + "Subtitle"
            visible: card.subtitle !== ""
            width: parent.width
            leftPadding: 8
            text: card.subtitle
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
