pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik.Drawer
import Tarvik.Theme

// The home screen's end drawer, 250 wide from the right edge: the version and the entries that reach
// beyond the tabs in a part that scrolls, the yearly limits and the lowest discount fixed at the
// bottom. Every entry closes the drawer, then opens its page or dialog (DrawerLogic). Escape or a
// press outside closes it.
Drawer {
    id: drawer

    edge: Qt.RightEdge
    width: 250
    padding: 0
    focus: true
    Material.background: Theme.surfaceContainerLow

    // The scrim of the dialogs, in both themes; it fades with the drawer's position.
    Overlay.modal: Rectangle {
        color: MyColors.dialogScrim
    }

    // The entry's action, once the drawer is closing.
    function choose(action) {
        drawer.close()
        action()
    }

    DrawerLogic { id: logic }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            objectName: "drawerScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: top.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // The upper part does not fit: its scrollbar shows, so that the entries below are found.
            readonly property bool overflows: contentHeight > height

            ScrollBar.vertical: ScrollBar {
                visible: scroller.overflows
                policy: ScrollBar.AlwaysOn
                Material.foreground: Theme.onSurfaceVariant
            }

            Column {
                id: top
                width: scroller.width
                topPadding: 16

                Text {
                    objectName: "drawerVersion"
                    width: parent.width
                    bottomPadding: 4
                    horizontalAlignment: Text.AlignHCenter
                    text: logic.versionText
                    font: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                DrawerDivider { width: parent.width }
                DrawerEntry {
                    objectName: "drawerNewKarta"
                    width: parent.width
                    iconName: "add"
                    text: "Vytvořit novou kartu"
                    onClicked: drawer.choose(() => logic.newKarta())
                }
                DrawerEntry {
                    objectName: "drawerSync"
                    width: parent.width
                    iconName: "cloud_sync"
                    text: "Synchronizovat"
                    onClicked: drawer.choose(() => logic.synchronize())
                }
                DrawerDivider { width: parent.width }
                DrawerEntry {
                    objectName: "drawerVelkoobchody"
                    width: parent.width
                    iconName: "shopping_cart"
                    text: "Upravit velkoobchody"
                    onClicked: drawer.choose(() => logic.editVelkoobchody())
                }
                DrawerEntry {
                    objectName: "drawerVzhled"
                    width: parent.width
                    iconName: "palette"
                    text: "Nastavení vzhledu"
                    onClicked: drawer.choose(() => logic.openVzhled())
                }
                DrawerDivider { width: parent.width }
                DrawerEntry {
                    objectName: "drawerLogin"
                    width: parent.width
                    iconName: "person"
                    text: "Upravit přihlašovací údaje"
                    onClicked: drawer.choose(() => logic.editLogin())
                }
            }
        }

        Column {
            Layout.fillWidth: true
            bottomPadding: 8

            DrawerDivider { width: parent.width }
            Repeater {
                model: logic.limits
                DrawerEntry {
                    required property var modelData
                    objectName: "drawerLimit_" + modelData.jmeno
                    width: parent ? parent.width : 0
                    iconName: "savings"
                    text: modelData.text
                    onClicked: drawer.choose(() => logic.editLimit(modelData.jmeno))
                }
            }
            DrawerEntry {
                objectName: "drawerMinSleva"
                width: parent.width
                iconName: "percent"
                text: "Nastavení slevy"
                onClicked: drawer.choose(() => logic.editMinSleva())
            }
        }
    }
}
