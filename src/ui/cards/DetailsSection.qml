pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.Theme

// The card's details: the short fields in a grid of columns, the long ones below it at full width.
// Telephone numbers and addresses open the telephone and the map.
Column {
    id: details

    required property KartaDetailLogic logic
    readonly property var grid: logic.gridLayout(width, logic.gridLines)

    Flow {
        objectName: "detailsGrid"
        visible: details.logic.gridLines.length > 0
        width: details.width
        Repeater {
            model: details.logic.gridLines
            delegate: DetailLine {
                required property int index
                width: details.grid.boxWidths[index] ?? details.width
            }
        }
    }

    Repeater {
        model: details.logic.longLines
        delegate: DetailLine {
            width: details.width
        }
    }

    component DetailLine: Item {
        id: line
        required property var modelData
        readonly property color tone: modelData.tappable ? Theme.primary : Theme.onSurface

        objectName: "detail_" + modelData.key
        height: Math.max(24, content.implicitHeight) + 10

        Row {
            id: content
            y: 10 + (line.height - 10 - height) / 2
            width: line.width
            spacing: 10
            Icon {
                id: icon
                visible: line.modelData.icon !== ""
                name: line.modelData.icon
                color: line.modelData.tappable ? line.tone : Theme.onSurfaceVariant
            }
            Text {
                width: content.width - (icon.visible ? icon.width + content.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: line.modelData.text
                font: Theme.bodyMedium
                color: line.tone
            }
        }

        AbstractButton {
            objectName: "detailTap_" + line.modelData.key
            anchors.fill: parent
            Accessible.role: line.modelData.tappable ? Accessible.Link : Accessible.StaticText
            hoverEnabled: true
            Accessible.name: line.modelData.text
            Accessible.description: line.modelData.tooltip
            ToolTip.visible: hovered
            ToolTip.text: line.modelData.tooltip
            ToolTip.timeout: 3000
            ToolTip.delay: 500
            HoverHandler { cursorShape: line.modelData.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
            onClicked: details.logic.openLink(line.modelData.key)
        }
    }
}
