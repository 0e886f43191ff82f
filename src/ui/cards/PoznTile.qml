pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Theme

// A reminder as a tile: its title over its text, green when done; swiped from the left it offers
// delete and done (or open again for a done one). A tap is the tile's clicked(). An optional icon
// button stands at its end (`trailingIcon`, reported by trailingClicked()).
SwipePane {
    id: pane

    property string title
    property string body
    property bool done
    property string tooltip
    property string trailingIcon
    property string trailingTooltip
    property string trailingName
    readonly property Item trailingButton: end
    signal trailingClicked()
    signal deleteRequested()
    signal stavRequested(int stav)

    text: title !== "" ? title : body
    color: done ? MyColors.doneReminderRow : MyColors.openReminderTile
    paneFraction: 1 / 3
    actions: [
        { iconName: "delete_forever", color: MyColors.destructive, tooltip: "Odstranit",
          run: () => pane.deleteRequested() },
        done
        ? { iconName: "highlight_off", color: MyColors.warning, tooltip: "Zrušit potvrzení",
            run: () => pane.stavRequested(0) }
        : { iconName: "check", color: MyColors.confirm, tooltip: "Označit jako hotovou",
            run: () => pane.stavRequested(1) }
    ]
    ToolTip.visible: tooltip !== "" && hovered && !pressed
    ToolTip.text: tooltip
    ToolTip.timeout: 3000
    ToolTip.delay: 800

    SwipeBar {
        width: pane.width
        height: Math.max(texts.implicitHeight + 20, end.height + 8)
        Column {
            id: texts
            x: 20
            y: 10
            width: pane.width - 36 - end.width
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: pane.title
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                visible: pane.body !== ""
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                text: pane.body
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
        IconButton {
            id: end
            objectName: pane.trailingName
            visible: pane.trailingIcon !== ""
            width: visible ? implicitWidth : 0
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: pane.trailingIcon
            tooltip: pane.trailingTooltip
            onClicked: pane.trailingClicked()
        }
    }
}
