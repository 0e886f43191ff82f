import QtQuick
import QtQuick.Controls
import Tarvik.Root
import Tarvik.Theme

// While a synchronisation step runs: a modal scrim over the whole window with the step's text,
// a progress bar (endless while the progress is unknown) and the percentage.
Item {
    id: overlay

    required property RootLogic logic

    visible: logic.progressShown
    z: 200

    Rectangle {
        anchors.fill: parent
        color: MyColors.progressScrim
    }

    // Keeps every press, wheel and hover from what lies below.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "syncProgressCard"
        anchors.centerIn: parent
        width: Math.min(content.implicitWidth + 48, parent.width - 80)
        height: content.implicitHeight + 48
        radius: 12
        color: Theme.surfaceContainerHigh

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 0

            Text {
                objectName: "syncProgressLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: overlay.logic.progressLabel
                font: Theme.titleMedium
                color: Theme.onSurface
            }
            Item { width: 1; height: 16 }
            ProgressBar {
                objectName: "syncProgressBar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220
                indeterminate: overlay.logic.progressValue === undefined
                value: overlay.logic.progressValue === undefined ? 0 : overlay.logic.progressValue
                Accessible.name: overlay.logic.progressLabel
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "syncProgressPercent"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: overlay.logic.progressText
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
    }
}
