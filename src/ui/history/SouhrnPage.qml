import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.History
import Tarvik.Navigation
import Tarvik.Theme

// The goods summary of one month, wholesaler and catalogue, and its sending.
TarvikPage {
    id: page
    objectName: "souhrnPage"
    title: logic.title

    readonly property bool wide: width >= 700

    SouhrnLogic { id: logic }
    Component.onCompleted: logic.load(page.args)

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: flick.width
            topPadding: 16
            bottomPadding: 128
            spacing: 8

            Row {
                id: pair
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Math.max(24, (content.width - voGroup.width - toGroup.width) / 3)
                Row {
                    id: voGroup
                    spacing: 8
                    Icon { name: "shopping_cart"; color: Theme.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "souhrnVo"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.StyledText
                        text: "VO: <b>" + page.escaped(logic.voJmeno) + "</b>"
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "VO: " + logic.voJmeno
                    }
                }
                Row {
                    id: toGroup
                    spacing: 8
                    Icon { name: "list"; color: Theme.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "souhrnTo"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.StyledText
                        text: "TO: <b>" + page.escaped(logic.toJmeno) + "</b>"
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "TO: " + logic.toJmeno
                    }
                }
            }

            BusyIndicator {
                visible: logic.loading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }
            VyrobkyTable {
                objectName: "souhrnTable"
                visible: !logic.loading
                width: parent.width
                cols: logic.columns(page.wide)
                rows: { logic.loading; return logic.cells(page.wide) }
            }
        }
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    FabItem {
        objectName: "sendSouhrnButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        heroTag: "souhrn"
        iconName: "file_upload"
        label: "Odeslat Souhrn"
        enabled: !logic.loading && !logic.sending
        backgroundColor: MyColors.warning
        foregroundColor: MyColors.onColorFill
        onClicked: logic.send()
    }
}
