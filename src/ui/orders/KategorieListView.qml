pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Orders
import Tarvik.Theme

// The category pane of the order editor: the search field over the list or the grid of the visible
// categories. The field shows the holder's search, so that it and the categories always agree.
// With selectsInPlace a tap reports the category (the list then starts with the overview of ordered
// goods and highlights selectedId); without it a tap opens the category's page.
Item {
    id: view

    property ObjednavkaCubit cubit
    property bool asList: true
    property bool selectsInPlace: false
    property int selectedId: -100 // none
    signal kategorieChosen(int id)

    function open(katId) {
        if (selectsInPlace)
            kategorieChosen(katId)
        else
            Navigator.open("/seznam_vyrobku/", { cubit: view.cubit, kategorieId: katId })
    }

    KategorieListModel {
        id: kategorieModel
        cubit: view.cubit
        withPrehled: view.selectsInPlace && view.asList
    }

    OutlinedTextField {
        id: search
        objectName: "kategorieSearch"
        x: 8
        y: 8
        width: view.width - 16
        label: "Hledej"
        rightPadding: 48
        text: view.cubit ? view.cubit.lastQuery : ""
        onTextEdited: view.cubit.filterKategorieFor(text)

        IconButton {
            objectName: "kategorieSearchClear"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "highlight_off"
            tooltip: "Vymazat hledání"
            onClicked: {
                search.clear()
                view.cubit.filterKategorieFor("")
            }
        }
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom

        Text {
            objectName: "kategorieEmpty"
            visible: kategorieModel.count === 0
            anchors.centerIn: parent
            text: "Nic."
            font.family: Theme.bodyMedium.family
            font.pixelSize: 24
            color: Theme.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ListView {
            id: list
            objectName: "kategorieList"
            anchors.fill: parent
            visible: view.asList && count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: view.asList ? kategorieModel : null
            ScrollBar.vertical: ListScrollbar { id: listScrollbar }

            delegate: Column {
                id: entry

                required property int katId
                required property string jmeno
                required property int count
                required property string icon

                readonly property bool prehled: katId === -3 // the overview of ordered goods
                width: list.width - listScrollbar.width

                Item {
                    objectName: "kategorie_" + entry.jmeno
                    width: parent.width
                    height: Math.max(40, nameText.implicitHeight + 12)

                    T.ItemDelegate {
                        id: tap
                        objectName: "kategorieTap"
                        anchors.fill: parent
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        highlighted: entry.katId === view.selectedId
                        Accessible.role: Accessible.ListItem
                        Accessible.name: entry.jmeno
                        Accessible.description: entry.count !== 0 ? "Objednaných výrobků: " + entry.count : ""
                        onClicked: view.open(entry.katId)
                        Keys.onReturnPressed: view.open(entry.katId)
                        Keys.onEnterPressed: view.open(entry.katId)

                        background: Rectangle {
                            color: tap.highlighted ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                                                   : "transparent"
                            StateLayer {
                                anchors.fill: parent
                                control: tap
                                tint: Theme.onSurface
                            }
                        }
                    }
                    Rectangle {
                        id: bar
                        x: 8
                        width: 6
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !entry.prehled
                        color: MyColors.kategorieColor(entry.jmeno)
                    }
                    Icon {
                        id: iconItem
                        x: bar.x + bar.width + 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.icon !== ""
                        name: entry.icon
                        size: 18
                        color: Theme.onSurfaceVariant
                    }
                    Text {
                        id: nameText
                        x: iconItem.visible ? iconItem.x + iconItem.width + 8 : bar.x + bar.width + 8
                        width: (badge.visible ? badge.x - 8 : parent.width - 8) - x
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.jmeno
                        font.family: Theme.bodyMedium.family
                        font.pixelSize: 15
                        font.bold: entry.prehled
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Badge {
                        id: badge
                        objectName: "kategorieBadge"
                        visible: entry.count !== 0
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(entry.count)
                        color: Theme.primary
                        textColor: Theme.onPrimary
                        HoverHandler { id: badgeHover }
                        ToolTip.visible: badgeHover.hovered
                        ToolTip.text: "Objednaných výrobků"
                        ToolTip.delay: 500
                    }
                }
                Rectangle {
                    visible: entry.prehled
                    width: parent.width
                    height: 1
                    color: Theme.outlineVariant
                }
            }
        }

        GridView {
            id: grid
            objectName: "kategorieGrid"
            anchors.fill: parent
            visible: !view.asList && count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: view.asList ? null : kategorieModel
            readonly property real tilesWidth: width - gridScrollbar.width
            readonly property int columns: KatalogPanes.gridColumns(tilesWidth)
            cellWidth: tilesWidth / columns
            cellHeight: cellWidth / 2
            ScrollBar.vertical: ListScrollbar { id: gridScrollbar }

            delegate: Item {
                id: cell

                required property int katId
                required property string jmeno
                required property string tileIcon

                readonly property color tileColor: MyColors.kategorieColor(jmeno)
                readonly property color textColor: MyColors.onKategorieColor(tileColor)
                width: grid.cellWidth
                height: grid.cellHeight

                T.Button {
                    id: tile
                    objectName: "kategorieTile_" + cell.jmeno
                    anchors.fill: parent
                    anchors.margins: 4
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: cell.jmeno
                    onClicked: view.open(cell.katId)
                    Keys.onReturnPressed: view.open(cell.katId)
                    Keys.onEnterPressed: view.open(cell.katId)

                    background: Rectangle {
                        radius: 12
                        color: cell.tileColor
                        layer.enabled: true
                        layer.effect: ElevationEffect { elevation: 2 }
                        StateLayer {
                            anchors.fill: parent
                            radius: parent.radius
                            control: tile
                            tint: cell.textColor
                        }
                    }
                }
                Text {
                    x: tile.x + 12
                    width: tile.width - 24 - (tileIconItem.visible ? tileIconItem.width + 8 : 0)
                    anchors.verticalCenter: tile.verticalCenter
                    text: cell.jmeno
                    font: Theme.titleMedium
                    color: cell.textColor
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Icon {
                    id: tileIconItem
                    visible: cell.tileIcon !== ""
                    anchors.right: tile.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: tile.verticalCenter
                    name: cell.tileIcon
                    color: cell.katId === -1 ? MyColors.onColorFill : cell.textColor
                }
            }
        }
    }
}
