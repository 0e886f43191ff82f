import QtQuick
import Tarvik.Table
import Tarvik.Theme

// The action cell of a reminder table row: edit, open its card when it has one, done or open again,
// delete. Object names end with the row's index.
Row {
    id: actions

    property int index
    property bool done
    property string namePrefix: "pozn"
    // The planner's tables have the card's button; a reminder without a card shows none.
    property bool kartaSlot: false
    property bool hasKarta: false
    readonly property Item kartaButton: kartaAction
    signal edit()
    signal openKarta()
    signal stavRequested(int stav)
    signal deleteRequested()

    KartaTableAction {
        objectName: actions.namePrefix + "Edit" + actions.index
        iconName: "edit"
        tooltip: "Upravit"
        onClicked: actions.edit()
    }
    KartaTableAction {
        id: kartaAction
        objectName: actions.namePrefix + "Karta" + actions.index
        visible: actions.kartaSlot && actions.hasKarta
        iconName: "business"
        tooltip: "Otevřít kartu"
        onClicked: actions.openKarta()
    }
    KartaTableAction {
        objectName: actions.namePrefix + (actions.done ? "Reopen" : "Done") + actions.index
        iconName: actions.done ? "highlight_off" : "check"
        tooltip: actions.done ? "Zrušit potvrzení" : "Označit jako hotovou"
        color: actions.done ? MyColors.warning : MyColors.confirm
        onClicked: actions.stavRequested(actions.done ? 0 : 1)
    }
    KartaTableAction {
        objectName: actions.namePrefix + "Delete" + actions.index
        iconName: "delete_forever"
        tooltip: "Odstranit"
        color: MyColors.destructive
        onClicked: actions.deleteRequested()
    }
}
