import QtQuick
import Tarvik.Dialogs

// Shows the dialogs DialogService is asked for and hands their answers back by request id.
Item {
    id: host

    // Each kind's file, compiled on its first use: the start of the program builds none of them.
    readonly property var kinds: ({
        simple: "SimpleDialog.qml",
        yesNo: "AskYesNoDialog.qml",
        sleva: "DialogSleva.qml",
        minSleva: "DialogMinSleva.qml",
        marze: "DialogMarze.qml",
        editNumber: "DialogEditNumber.qml",
        editText: "DialogEditText.qml",
        date: "DatePickerDialog.qml",
        monthYear: "DialogMonthYear.qml",
        pickSel: "DialogPickSel.qml",
        toLimit: "DialogTOLimit.qml"
    })
    // Made components by file.
    property var components: ({})
    property var progressDialogs: ({})

    Connections {
        target: DialogService
        function onRequested(id, kind, args) { host.openDialog(id, kind, args) }
        function onProgressOpened(id, text) { host.openProgress(id, text) }
        function onProgressClosed(id) { host.closeProgress(id) }
    }

    // The dialog file's component, made once; null when it cannot be made.
    function component(file) {
        let made = components[file]
        if (!made) {
            made = Qt.createComponent(file)
            if (made.status !== Component.Ready) {
                console.warn("DialogHost: " + made.errorString())
                return null
            }
            components[file] = made
        }
        return made
    }

    function openDialog(id, kind, args) {
        const component = kinds.hasOwnProperty(kind) ? host.component(kinds[kind]) : null
        const dialog = component ? component.createObject(host, { args: args }) : null
        if (!dialog) {
            console.warn("DialogHost: cannot show a dialog of the kind " + kind)
            DialogService.dismiss(id)
            return
        }
        dialog.replied.connect((value, hasValue) => {
            if (hasValue)
                DialogService.answer(id, value)
            else
                DialogService.dismiss(id)
            dialog.destroy()
        })
        dialog.open()
    }

    function openProgress(id, text) {
        const dialog = host.component("ProgressDialog.qml").createObject(host, { text: text })
        dialog.replied.connect(() => dialog.destroy())
        progressDialogs[id] = dialog
        dialog.open()
    }

    function closeProgress(id) {
        const dialog = progressDialogs[id]
        delete progressDialogs[id]
        if (dialog)
            dialog.close()
    }
}
