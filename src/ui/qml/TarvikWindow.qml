import QtQuick
import QtQuick.Controls.Material
import Tarvik

// The program's window: the Material style coloured from the theme's roles, the page stack and
// the dialogs.
ApplicationWindow {
    id: window

    // A Vzhled.AppThemeEnum: every theme but the light one is dark.
    property int appTheme: Vzhled.AppThemeEnum.light
    // The program's root screen under the pages, with its message bar; off for a bare window.
    property bool rootMode: false
    property alias pageHost: pages
    property alias dialogHost: dialogs

    Binding {
        target: Theme
        property: "dark"
        value: window.appTheme !== Vzhled.AppThemeEnum.light
    }

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    color: Theme.surface
    font: Theme.bodyMedium

    // Laid out at least 320 wide; a narrower window shows its left part.
    Item {
        anchors.fill: parent
        clip: true

        PageHost {
            id: pages
            width: Widgets.appLayoutWidth(parent.width)
            height: parent.height
            rootSource: window.rootMode ? Qt.resolvedUrl("root/RootScreen.qml") : ""
        }

        Loader {
            width: pages.width
            height: parent.height
            active: window.rootMode
            source: "root/MessageBar.qml"
        }
    }

    DialogHost {
        id: dialogs
        anchors.fill: parent
    }
}
