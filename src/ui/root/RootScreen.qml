import QtQuick
import QtQuick.Controls
import Tarvik.Login
import Tarvik.Root
import Tarvik.State
import Tarvik.Tour

// The screen under every page: the login, the onboarding hold screen or the home screen, with the
// guided tour, the synchronisation progress above them and the boot after the first frame.
FocusScope {
    id: root

    Binding {
        target: root.ApplicationWindow.window
        when: root.ApplicationWindow.window !== null
        property: "appTheme"
        value: AppCubit.appTheme
    }

    RootLogic { id: logic }

    Loader {
        id: screen
        objectName: "rootScreen"
        anchors.fill: parent
        focus: true
        sourceComponent: logic.screen === RootLogic.Login ? loginScreen
                       : logic.screen === RootLogic.OnboardingHold ? holdScreen : homeScreen
    }

    Component {
        id: loginScreen
        EditUsernamePage {
            args: ({ username: AppCubit.username, title: "Tarvik 2", editing: false })
        }
    }
    Component { id: holdScreen; OnboardingHoldScreen {} }
    Component { id: homeScreen; HomePage {} }

    TourOverlay {
        anchors.fill: parent
        scope: Tours.root
    }

    Connections {
        target: Tours.root
        function onEnded() { AppCubit.onShowcaseFinished() }
    }

    SyncProgressOverlay {
        anchors.fill: parent
        logic: logic
    }

    FirstFrame {
        name: "the root screen"
        onShown: AppCubit.startBoot()
    }
}
