pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tarvik.Controls
import Tarvik.OrderEditor
import Tarvik.Orders
import Tarvik.Theme

// The narrow layout: the tabs "Přehled" (the overview) and "Zboží" (the catalogue's categories).
Item {
    id: body

    required property EditObjednavkaLogic logic

    Rectangle {
        id: tabStrip
        width: parent.width
        height: tabs.height
        color: MyColors.warning
        z: 1
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 4; fullWidth: true }

        TabBar {
            id: tabs
            objectName: "objednavkaTabs"
            width: parent.width
            background: Item {}
            Material.accent: MyColors.editorTabText
            property int previous: 0
            onCurrentIndexChanged: {
                if (body.logic.tabChanged(currentIndex, previous))
                    body.forceActiveFocus()
                previous = currentIndex
            }
            Repeater {
                model: [{ icon: "home", text: "Přehled" }, { icon: "list", text: "Zboží" }]
                delegate: TabButton {
                    id: tab
                    required property var modelData
                    objectName: "objednavkaTab_" + modelData.text
                    Accessible.name: modelData.text
                    readonly property color tone: MyColors.editorTabText
                    contentItem: Item {
                        opacity: tab.checked ? 1 : 0.7
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            Icon { name: tab.modelData.icon; color: tab.tone; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: tab.modelData.text
                                font: Theme.labelLarge
                                color: tab.tone
                            }
                        }
                    }
                }
            }
        }
    }
    Item {
        anchors.top: tabStrip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        ObjednavkaOverview {
            anchors.fill: parent
            visible: tabs.currentIndex === 0
            logic: body.logic
        }
        KategorieListView {
            objectName: "objednavkaKategorie"
            anchors.fill: parent
            visible: tabs.currentIndex === 1
            cubit: body.logic.cubit
            asList: body.logic.useKategorieList
        }
    }
}
