import QtQuick
import Tarvik.Dialogs

// Shows the dialogs DialogService is asked for and hands their answers back by request id.
Item {
    id: host

    readonly property var kinds: ({
        simple: simpleDialog,
        yesNo: yesNoDialog,
        sleva: slevaDialog,
        minSleva: minSlevaDialog,
        marze: marzeDialog,
        editNumber: editNumberDialog,
        editText: editTextDialog,
        date: dateDialog,
        monthYear: monthYearDialog,
        pickSel: pickSelDialog,
        toLimit: toLimitDialog
    })
    property var progressDialogs: ({})

    Component { id: simpleDialog; SimpleDialog {} }
    Component { id: yesNoDialog; AskYesNoDialog {} }
    Component { id: slevaDialog; DialogSleva {} }
    Component { id: minSlevaDialog; DialogMinSleva {} }
    Component { id: marzeDialog; DialogMarze {} }
    Component { id: editNumberDialog; DialogEditNumber {} }
    Component { id: editTextDialog; DialogEditText {} }
    Component { id: dateDialog; DatePickerDialog {} }
    Component { id: monthYearDialog; DialogMonthYear {} }
    Component { id: pickSelDialog; DialogPickSel {} }
    Component { id: toLimitDialog; DialogTOLimit {} }
    Component { id: progressDialog; ProgressDialog {} }

    Connections {
        target: DialogService
        function onRequested(id, kind, args) { host.openDialog(id, kind, args) }
        function onProgressOpened(id, text) { host.openProgress(id, text) }
        function onProgressClosed(id) { host.closeProgress(id) }
    }

    function openDialog(id, kind, args) {
        const component = kinds[kind]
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
        const dialog = progressDialog.createObject(host, { text: text })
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
