import QtQuick
import QtQuick.Controls.Material
import Tarvik

// The program's window: the Material style coloured from the theme's roles, the page stack and
// the dialogs.
ApplicationWindow {
    id: window

    // Index of the theme: 0 light, any other dark.
    property int appTheme: 0
    property alias pageHost: pages
    property alias dialogHost: dialogs

    Binding {
        target: Theme
        property: "dark"
        value: window.appTheme !== 0
    }

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    color: Theme.surface
    font: Theme.bodyMedium

    PageHost {
        id: pages
        anchors.fill: parent
    }

    DialogHost {
        id: dialogs
        anchors.fill: parent
    }
}
