import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Controls
import Tarvik.Root
import Tarvik.State
import Tarvik.Theme

// The first action of the home screen's app bar: the state of synchronisation as an icon with its
// tooltip; a press starts a synchronisation.
IconButton {
    id: button

    required property HomeLogic logic
    property color appBarColor: Theme.appBarForeground

    objectName: "syncStatusButton"
    iconName: logic.syncSpinning ? "" : logic.syncIcon
    tooltip: logic.syncTooltip
    iconColor: logic.syncTone === HomeLogic.ErrorTone ? Theme.error
             : logic.syncTone === HomeLogic.OrangeTone ? MyColors.warning
             : logic.syncTone === HomeLogic.DisabledTone ? Qt.rgba(appBarColor.r, appBarColor.g, appBarColor.b, 0.5)
             : appBarColor
    onClicked: AppCubit.syncNow()

    BusyIndicator {
        objectName: "syncSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        padding: 0
        visible: button.logic.syncSpinning
        running: visible
        Material.accent: button.appBarColor
        Accessible.ignored: true
    }
}
