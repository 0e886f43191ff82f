pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Controls
import Tarvik.Sending
import Tarvik.State
import Tarvik.Table
import Tarvik.Theme
import Tarvik.Tour

// The send tab: the selection bar, the unsent orders as a table or as tiles, and the buttons that
// send and confirm the marked orders.
Item {
    id: page
    objectName: "uploadObjednavkyPage"

    UploadLogic {
        id: logic
        onScrollTopRequested: {
            if (AppCubit.objednavky.count > 0)
                list.listView.positionViewAtBeginning()
        }
    }

    readonly property int marked: AppCubit.objednavkySelectedIds.length
    readonly property int total: AppCubit.objednavky.count
    readonly property bool empty: total === 0
    readonly property string suffix: logic.countSuffix(marked)

    Item {
        id: selectionBar
        objectName: "selectionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        height: 48
        TourTarget {
            key: "p2_oznaceni"
            item: selectionBar
            text: "V tomto řádku vidíte kolik objednávek je právě označeno k odeslání.\n\nMůžete zde také zrušit označení, nebo naopak označit všechny objednávky."
        }

        Button {
            id: allButton
            objectName: "selectAllButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Vše"
            enabled: !page.empty && !AppCubit.allUnsentSelected
            highlighted: true
            Material.elevation: 2
            Accessible.name: text
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check_box"
                    size: 20
                    color: allButton.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: allButton.text
                    font: Theme.labelLarge
                    color: allButton.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
                }
            }
            onClicked: AppCubit.selectAll()
        }

        Text {
            objectName: "oznacenoText"
            anchors.centerIn: parent
            visible: !page.empty
            text: logic.oznacenoText(page.marked, page.total)
            font: Theme.titleMedium
            color: Theme.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Button {
            id: noneButton
            objectName: "selectNoneButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Žádné"
            enabled: page.marked > 0
            highlighted: true
            Material.elevation: 2
            Accessible.name: text
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check_box_outline_blank"
                    size: 20
                    color: noneButton.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: noneButton.text
                    font: Theme.labelLarge
                    color: noneButton.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
                }
            }
            onClicked: AppCubit.selectNone()
        }
    }

    Item {
        id: listArea
        objectName: "uploadList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: selectionBar.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8

        TourTarget {
            key: "p2_seznam_neodeslanych_objed"
            item: listArea
            text: logic.seznamHelp(page.empty)
        }

        readonly property var cols: {
            logic.revision
            return logic.columns(width)
        }
        readonly property bool asTable: logic.revision >= 0 && logic.showTable(width, cols)

        KartaTableHeader {
            id: tableHeader
            objectName: "uploadTableHeader"
            visible: listArea.asTable && !page.empty
            anchors.left: parent.left
            anchors.right: parent.right
            cols: listArea.cols
        }

        BuildList {
            id: list
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: tableHeader.visible ? tableHeader.bottom : parent.top
            anchors.bottom: parent.bottom
            model: AppCubit.objednavky
            emptyText: "Žádné neodeslané objednávky!"
            trailingHeight: 88
            delegate: listArea.asTable ? rowDelegate : tileDelegate
        }

        Component {
            id: rowDelegate
            KartaTableRow {
                id: row
                required property int index
                required property var id_objed
                required property string kartaJmeno
                required property bool selected
                objectName: "uploadRow" + index
                width: ListView.view ? ListView.view.width : 0
                cols: listArea.cols
                leadingCount: 2
                color: selected ? MyColors.selectedOrderRow : (index % 2 === 1 ? MyColors.rowStripe : MyColors.rowBase)
                readonly property var texts: { logic.revision; return logic.cells(id_objed) }
                onTapped: logic.openObjed(id_objed)

                KartaTableNumber { index: row.index }
                Item {
                    CheckBox {
                        objectName: "uploadCheck"
                        anchors.centerIn: parent
                        padding: 0
                        checked: row.selected
                        Accessible.name: "Označit objednávku " + row.kartaJmeno
                        onToggled: AppCubit.toggleObjed(row.id_objed)
                    }
                }
                KartaTableText { text: row.kartaJmeno }
                KartaTableText { text: row.texts[0] ?? "" }
                KartaTableText { text: row.texts[1] ?? "" }
                KartaTableText { text: row.texts[2] ?? "" }
                KartaTableText { text: row.texts[3] ?? "" }
                KartaTableText { text: row.texts[4] ?? ""; numeric: true }
                KartaTableText { text: row.texts[5] ?? ""; numeric: true }
                KartaTableText { text: row.texts[6] ?? "" }
            }
        }

        Component {
            id: tileDelegate
            Item {
                id: tile
                required property int index
                required property var id_objed
                required property string kartaJmeno
                required property string date_zavozu
                required property string toJmeno
                required property string velkoobchodJmeno
                required property var cena
                required property var sleva
                required property bool selected
                objectName: "uploadTile" + index
                width: ListView.view ? ListView.view.width : 0
                height: card.height + 8

                Pane {
                    id: card
                    x: 8
                    y: 4
                    width: parent.width - 16
                    padding: 8
                    Material.elevation: 2
                    Material.background: tile.selected ? MyColors.selectedOrderRow : Theme.surfaceContainerLow

                    TapHandler {
                        onTapped: logic.openObjed(tile.id_objed)
                        onLongPressed: AppCubit.toggleObjed(tile.id_objed)
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    Accessible.role: Accessible.Button
                    Accessible.name: tile.kartaJmeno
                    Accessible.onPressAction: logic.openObjed(tile.id_objed)

                    Column {
                        width: parent.width
                        spacing: 2
                        Item {
                            width: parent.width
                            height: Math.max(box.height, title.implicitHeight, price.implicitHeight)
                            IconButton {
                                id: box
                                objectName: "uploadTileCheck"
                                anchors.verticalCenter: parent.verticalCenter
                                iconName: tile.selected ? "check_box" : "check_box_outline_blank"
                                iconColor: tile.selected ? Theme.primary : Theme.onSurfaceVariant
                                tooltip: tile.selected ? "Zrušit označení" : "Označit k odeslání"
                                onClicked: AppCubit.toggleObjed(tile.id_objed)
                            }
                            Text {
                                id: title
                                anchors.left: box.right
                                anchors.leftMargin: 4
                                anchors.right: price.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: logic.tileTitle(tile.kartaJmeno, tile.date_zavozu)
                                font: Theme.bodyLarge
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                            }
                            ObjedTilePrice {
                                id: price
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                cena: tile.cena
                                sleva: tile.sleva
                            }
                        }
                        Text {
                            x: 52
                            width: parent.width - 52
                            text: "TO: " + tile.toJmeno.replace(/^\s+/, "") + "   VO: " + tile.velkoobchodJmeno
                            font: Theme.bodyMedium
                            color: Theme.onSurfaceVariant
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    FabGroup {
        objectName: "uploadFabs"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        maxWidth: page.width - 32
        collapsible: false
        besideHelpButton: AppCubit.showHelpIcon

        FabItem {
            id: sendFab
            objectName: "sendButton"
            heroTag: "send"
            iconName: "file_upload"
            label: "Odeslat" + page.suffix
            tooltip: "Odeslat a potvrdit označené"
            enabled: page.marked > 0
            backgroundColor: MyColors.warning
            foregroundColor: MyColors.onColorFill
            onClicked: logic.send()
            TourTarget { key: "p2_float_send"; item: sendFab; text: logic.sendHelp(page.marked) }
        }
        FabItem {
            id: confirmFab
            objectName: "confirmButton"
            heroTag: "confirm"
            iconName: "done"
            label: "Potvrdit" + page.suffix
            tooltip: "Potvrdit označené objednávky"
            enabled: page.marked > 0
            backgroundColor: MyColors.confirm
            foregroundColor: MyColors.onColorFill
            onClicked: logic.confirm()
            TourTarget { key: "p2_float_confirm"; item: confirmFab; text: logic.confirmHelp(page.marked) }
        }
    }
}
