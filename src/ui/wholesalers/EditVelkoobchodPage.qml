import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Theme
import Tarvik.Wholesalers

// The editor of one wholesaler (the route "/vo/"): hands the edited wholesaler back
// with "Uložit", asks before changes are given up. args: {title, velkoobchod, otherNames}.
TarvikPage {
    id: page
    objectName: "editVelkoobchodPage"

    title: args.title !== undefined ? args.title : ""
    guarded: true
    backButtonCancels: true
    appBar.backIcon: "close"
    appBar.backTooltip: "Zrušit Úpravy"
    appBar.actions: SaveButton {
        id: saveButton
        objectName: "velkoobchodSave"
        text: "Uložit"
        enabled: logic.saveEnabled
        onClicked: logic.save()
    }

    onBackRequested: {
        page.forceActiveFocus()
        logic.leave()
    }

    VelkoobchodEditorLogic {
        id: logic
        velkoobchod: page.args.velkoobchod !== undefined ? page.args.velkoobchod : ({})
        otherNames: page.args.otherNames !== undefined ? page.args.otherNames : []
        jmeno: nameField.text
        mail: mailField.text
        onCloseRequested: (value) => page.close(value)
        onLeaveAllowed: page.leave()
        onKeepEditing: nameField.forceActiveFocus()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: 16
            width: Math.min(scroller.width - 32, 600)
            spacing: 8

            OutlinedTextField {
                id: nameField
                objectName: "velkoobchodJmeno"
                width: parent.width
                label: "Jméno"
                text: logic.openedJmeno
                focus: true
            }
            Text {
                objectName: "velkoobchodJmenoError"
                visible: text !== ""
                width: parent.width
                leftPadding: 16
                text: logic.jmenoError
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.error
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            OutlinedTextField {
                id: mailField
                objectName: "velkoobchodMail"
                width: parent.width
                label: "E-Mail"
                text: logic.openedMail
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                FormKeys.mainButton: saveButton
            }
            Item {
                width: parent.width
                height: 56
                Icon {
                    id: marzeIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "payments"
                    size: 24
                    color: Theme.onSurfaceVariant
                }
                Text {
                    id: marzeLabel
                    anchors.left: marzeIcon.right
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Marže:"
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
                TextButton {
                    objectName: "velkoobchodMarze"
                    anchors.left: marzeLabel.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: logic.marzeText
                    onClicked: logic.pickMarze()
                }
            }
            Item {
                width: parent.width
                height: 64
                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: tydenBox.left
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: "Týden začíná:"
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        width: parent.width
                        text: "(pro souhrn)"
                        font: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
                ComboBox {
                    id: tydenBox
                    objectName: "velkoobchodTyden"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 160
                    model: logic.tydenLabels
                    currentIndex: logic.tyden
                    Accessible.name: "Týden začíná: " + displayText
                    onActivated: (index) => logic.chooseTyden(index)
                    // A plain text: the style's read-only text field would be a second, unnamed control.
                    contentItem: Text {
                        leftPadding: 16
                        rightPadding: tydenBox.indicator.width
                        verticalAlignment: Text.AlignVCenter
                        text: tydenBox.displayText
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                }
            }
            SwitchTile {
                objectName: "velkoobchodPodMorvane"
                width: parent.width
                title: "Velkoobchod pod Morvane?"
                checked: logic.podMorvane
                onToggledTo: (value) => logic.setPodMorvane(value)
            }
        }
    }
}
