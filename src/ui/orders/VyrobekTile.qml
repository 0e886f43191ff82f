import QtQuick
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// A product as a tile: its running number (when given), the title over the details, the counter
// with the usual quantity at its end. Details that do not fit beside the counter take a line of
// their own below. A custom product's tile has the custom-product colour.
Rectangle {
    id: tile

    property int number: 0 // 0: none
    property string title
    property string details
    property int count
    property string usual
    property bool editable: true
    property bool canEdit: false
    property bool custom: false
    property color baseColor: MyColors.rowBase

    signal countRequested(int count)
    signal editRequested()

    readonly property bool numbered: number > 0
    readonly property real gap: numbered ? 6 : 16
    readonly property real indent: numbered ? 30 : 0
    readonly property real leftPad: numbered ? 4 : 16
    readonly property real rightPad: numbered ? 8 : 24
    readonly property real vPad: numbered ? 3 : 8
    readonly property real inner: width - leftPad - rightPad
    // The details fit on the title's line beside the counter.
    readonly property bool detailsInline: detailsProbe.implicitWidth <= Math.max(0, inner - indent - gap - 126)

    implicitHeight: Math.max(mainRow.height, 0) + (detailsInline ? 0 : belowDetails.height) + 2 * vPad
    color: custom ? MyColors.customProductRow : baseColor

    Text {
        id: detailsProbe
        visible: false
        text: tile.details
        font: Theme.bodyMedium
    }

    Row {
        id: mainRow
        x: tile.leftPad
        y: tile.vPad
        width: tile.inner
        spacing: 0

        Item {
            visible: tile.numbered
            width: 30
            height: numberText.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: numberText
                width: 22
                text: tile.number + "."
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.pixelSize
                font.bold: true
                color: Theme.onSurface
                horizontalAlignment: Text.AlignRight
            }
        }

        Column {
            id: texts
            width: mainRow.width - (tile.numbered ? 30 : 0) - tile.gap - counter.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            TextButton {
                id: titleButton
                objectName: "vyrobekTitle"
                visible: tile.canEdit
                width: Math.min(implicitWidth, parent.width)
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                leftPadding: 0
                rightPadding: 8
                topPadding: 2
                bottomPadding: 2
                text: tile.title
                contentColor: Theme.primary
                Accessible.description: "Upravit výrobek"
                contentItem: Text {
                    text: titleButton.text
                    font: Theme.bodyLarge
                    color: Theme.primary
                    elide: Text.ElideRight
                }
                onClicked: tile.editRequested()
            }
            Text {
                objectName: "vyrobekTitleText"
                visible: !tile.canEdit
                width: parent.width
                text: tile.title
                font: Theme.bodyLarge
                color: Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                visible: tile.detailsInline
                width: parent.width
                text: tile.details
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
            }
        }

        Item {
            width: tile.gap
            height: 1
        }

        Column {
            id: counter
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            CountWidget {
                objectName: "vyrobekCount"
                anchors.horizontalCenter: parent.horizontalCenter
                value: tile.count
                editable: tile.editable
                onChanged: (value) => tile.countRequested(value)
            }
            Text {
                visible: tile.usual !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.usual + " naposled"
                font.family: Theme.bodyMedium.family
                font.pixelSize: 12
                font.italic: true
                color: MyColors.usualQuantity
            }
        }
    }

    Text {
        id: belowDetails
        visible: !tile.detailsInline
        x: tile.leftPad + tile.indent
        y: mainRow.y + mainRow.height + 2
        width: tile.inner - tile.indent
        text: tile.details
        font: Theme.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
