import QtQuick
import QtQuick.Controls.Material
import Tarvik.DbFailure
import Tarvik.Dialogs
import Tarvik.Navigation
import Tarvik.State
import Tarvik.Theme

// The program's window: the Material style coloured from the theme's roles, the page stack and
// the dialogs.
ApplicationWindow {
    id: window

    // A Vzhled.AppThemeEnum: every theme but the light one is dark.
    property int appTheme: Vzhled.AppThemeEnum.light
    // The program's root screen under the pages, with its message bar; off for a bare window.
    property bool rootMode: false
    // The screen of a database that cannot be opened, shown while set and the root screen is not.
    property DbFailureLogic dbFailure: null
    property alias pageHost: pages
    property alias dialogHost: dialogs
    // The side-by-side card list and card, the wide history and summary tables.
    readonly property bool wideLayout: width >= 700
    // The wide layout of the order editor.
    readonly property bool wideObjedLayout: width >= 900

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
        readonly property real layoutWidth: Math.max(width, 320)

        anchors.fill: parent
        clip: true

        PageHost {
            id: pages
            width: parent.layoutWidth
            height: parent.height
            routes: ({
                "/nastaveni_vzhledu/": "qrc:/Tarvik/Appearance/NastaveniVzhleduPage.qml",
                "/edit_username/": "qrc:/Tarvik/Login/EditUsernamePage.qml",
                "/edit_karta/": "qrc:/Tarvik/CardEditors/EditKartaPage.qml",
                "/new_karta/": "qrc:/Tarvik/CardEditors/EditKartaPage.qml",
                "/edit_pozn/": "qrc:/Tarvik/CardEditors/EditPoznamkaPage.qml",
                "/velkoobchody/": "qrc:/Tarvik/Wholesalers/EditVelkoobchodyPage.qml",
                "/vo/": "qrc:/Tarvik/Wholesalers/EditVelkoobchodPage.qml",
                "/edit_vyrobek/": "qrc:/Tarvik/Orders/EditVyrobekPage.qml",
                "/edit_objed/": "qrc:/Tarvik/OrderEditor/EditObjednavkaPage.qml",
                "/seznam_vyrobku/": "qrc:/Tarvik/Orders/SeznamVyrobkuPage.qml",
                "/historie/": "qrc:/Tarvik/History/HistoriePage.qml",
                "/souhrn/": "qrc:/Tarvik/History/SouhrnPage.qml",
                "/karta/": "qrc:/Tarvik/Cards/KartaDetailPage.qml"
            })
            rootSource: window.rootMode ? "qrc:/Tarvik/Root/RootScreen.qml" : ""
        }

        Loader {
            width: pages.width
            height: parent.height
            active: window.rootMode
            source: "qrc:/Tarvik/Root/MessageBar.qml"
        }

        Loader {
            width: pages.width
            height: parent.height
            active: window.dbFailure !== null && !window.rootMode
            focus: active
            onActiveChanged: {
                if (active)
                    setSource("qrc:/Tarvik/DbFailure/DbFailureScreen.qml", { logic: window.dbFailure })
                else
                    source = ""
            }
        }
    }

    DialogHost {
        id: dialogs
        anchors.fill: parent
    }
}
