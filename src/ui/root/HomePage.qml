import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.Drawer
import Tarvik.Root
import Tarvik.State
import Tarvik.Theme
import Tarvik.Tour

// The home screen: the app bar with the title, the synchronisation button and the menu, the four
// tabs with their badges, the tabs' pages and the help button.
FocusScope {
    id: home
    objectName: "homePage"

    // The first frame of the home screen has been shown.
    property bool shown: false

    HomeLogic { id: logic }

    FirstFrame {
        onShown: {
            home.shown = true
            logic.shown()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ElevationShadow {
        anchors.fill: header
        z: 1
        elevation: 4
        fullWidth: true
    }

    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: bar.height + tabs.height
        color: Theme.appBarBackground
        z: 1

        AppBar {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            showBack: false
            title: logic.title
            layer.enabled: false

            SyncStatusButton { logic: logic }
            IconButton {
                id: menuButton
                objectName: "menuButton"
                iconName: "menu"
                iconColor: bar.foreground
                tooltip: "Otevřít navigační nabídku"
                onClicked: home.openDrawer()
                TourTarget { key: "drawer"; item: menuButton; marginX: 8; marginY: 8 }
            }
        }

        TabBar {
            id: tabs
            objectName: "homeTabs"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: bar.bottom
            currentIndex: 0
            background: Item {}
            Material.accent: Theme.tabIndicator
            onCurrentIndexChanged: logic.tabChanged(currentIndex)
            TourTarget { key: "navigace"; item: tabs }

            HomeTab {
                objectName: "tabKarty"
                text: "Karty"
                iconName: "business"
                tourKey: "p0_seznam_karet_icon"
            }
            HomeTab {
                objectName: "tabPlanovac"
                text: "Plánovač"
                iconName: "calendar_today"
                count: AppCubit.poznTodayOpen
                countTooltip: "Nedokončené upomínky na dnes"
                badgeColor: MyColors.urgent
                badgeTextColor: MyColors.onColorFill
                tourKey: "p1_planovac_icon"
            }
            HomeTab {
                objectName: "tabOdesilani"
                text: "Odesílání"
                iconName: "upload_file"
                count: AppCubit.objednavky.count
                countTooltip: "Neodeslané objednávky"
                badgeColor: MyColors.warning
                badgeTextColor: MyColors.onWarning
                tourKey: "p2_odesilani_icon"
            }
            HomeTab {
                objectName: "tabVykaz"
                text: "Výkaz"
                iconName: "bar_chart"
                tourKey: "p3_vykaz_icon"
            }
        }
    }

    SwipeView {
        id: body
        objectName: "homeBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        clip: true
        currentIndex: tabs.currentIndex
        onCurrentIndexChanged: tabs.currentIndex = currentIndex

        KartyTab {
            wide: home.width >= 700
            shown: home.shown
        }
        // The other tabs' pages; a tab without one shows its name.
        Repeater {
            model: [
                { name: "Plánovač", page: "qrc:/Tarvik/Planner/PlanovacPage.qml" },
                { name: "Odesílání objednávek", page: "qrc:/Tarvik/Sending/UploadObjednavkyPage.qml" },
                { name: "Výkaz", page: "qrc:/Tarvik/Report/VykazPage.qml" }
            ]
            Item {
                id: tab
                required property var modelData
                // Made when its tab is first opened, or in the background once the home screen is
                // shown: the first frame builds the cards tab only.
                Loader {
                    anchors.fill: parent
                    active: tab.modelData.page !== "" && (home.shown || tab.SwipeView.isCurrentItem)
                    asynchronous: !tab.SwipeView.isCurrentItem
                    source: tab.modelData.page
                }
                Text {
                    visible: tab.modelData.page === ""
                    anchors.top: parent.top
                    anchors.topMargin: 24
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tab.modelData.name
                    font: Theme.titleMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    RoundButton {
        id: helpButton
        objectName: "helpButton"
        visible: AppCubit.showHelpIcon
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        // Its shadow drawn without the style's layer effect, which costs the first frame two
        // offscreen layers.
        background: Item {
            implicitWidth: 56
            implicitHeight: 56
            ElevationShadow {
                anchors.fill: parent
                radius: width / 2
                elevation: 6
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: MyColors.helpButton
                StateLayer {
                    anchors.fill: parent
                    radius: parent.radius
                    control: helpButton
                    tint: MyColors.onColorFill
                }
            }
        }
        contentItem: Icon {
            name: "help"
            color: MyColors.onColorFill
        }
        Accessible.name: "Nápověda"
        ToolTip.visible: hovered
        ToolTip.text: "Nápověda"
        ToolTip.delay: 500
        onClicked: logic.helpPressed()
        TourTarget { key: "float_help_button"; item: helpButton; shape: TourTarget.Circle }
    }

    // Made in the background once the home screen is shown: the first frame does without it. Opening
    // the menu before makes it at once.
    Loader {
        id: drawer
        active: home.shown
        asynchronous: true
        sourceComponent: MyDrawer {
            objectName: "homeDrawer"
        }
        onLoaded: (item as MyDrawer).height = Qt.binding(() => home.height)
    }

    function openDrawer() {
        drawer.asynchronous = false
        drawer.active = true
        const made = drawer.item as MyDrawer
        made.open()
    }
}
