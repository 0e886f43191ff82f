import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Orders
import Tarvik.Theme

// The custom product editor (the route "/edit_vyrobek/"): hands the edited product back with
// "Uložit", asks before typed changes are given up. args: {title, vyrobek} (ui/navigation/vyrobek_page.h).
TarvikPage {
    id: page
    objectName: "editVyrobekPage"

    title: logic.title
    guarded: true
    backButtonCancels: true
    appBar.backIcon: "close"
    appBar.backTooltip: "Zrušit Úpravy"
    appBar.actions: SaveButton {
        id: saveButton
        objectName: "vyrobekSave"
        text: "Uložit"
        enabled: logic.saveEnabled
        onClicked: logic.save()
    }

    onBackRequested: {
        page.forceActiveFocus()
        logic.leave()
    }

    VyrobekEditorLogic {
        id: logic
        args: page.args
        jmeno: jmenoField.text
        cena: cenaField.text
        cislo: cisloField.text
        obsah: obsahField.text
        ks: ksField.text
        onCloseRequested: (value) => page.close(value)
        onLeaveAllowed: page.leave()
        onKeepEditing: jmenoField.forceActiveFocus()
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
                id: jmenoField
                objectName: "vyrobekJmeno"
                width: parent.width
                label: "Jméno výrobku"
                text: logic.openedJmeno
                focus: true
            }
            OutlinedTextField {
                id: cenaField
                objectName: "vyrobekCena"
                width: parent.width
                label: "Cena v Kč"
                text: logic.openedCena
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            }
            FieldError {
                objectName: "vyrobekCenaError"
                width: parent.width
                text: logic.cenaError
            }
            OutlinedTextField {
                id: cisloField
                objectName: "vyrobekCislo"
                width: parent.width
                label: "Číslo výrobku"
                text: logic.openedCislo
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            }
            FieldError {
                objectName: "vyrobekCisloError"
                width: parent.width
                text: logic.cisloError
            }
            OutlinedTextField {
                id: obsahField
                objectName: "vyrobekObsah"
                width: parent.width
                label: "Obsah Balení"
                text: logic.openedObsah
            }
            OutlinedTextField {
                id: ksField
                objectName: "vyrobekKs"
                width: parent.width
                label: "ks / ktn"
                text: logic.openedKs
                FormKeys.mainButton: saveButton
            }
        }
    }

    component FieldError: Text {
        visible: text !== ""
        leftPadding: 16
        wrapMode: Text.Wrap
        font: Theme.bodySmall
        color: Theme.error
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
