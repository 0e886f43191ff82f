pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Wholesalers

// The list of wholesalers (the route "/velkoobchody/"): the visible ones in list order, moved by
// their handles, edited by a tap, hidden by their delete action; the add button adds one. Every
// change is stored at once.
TarvikPage {
    id: page
    objectName: "velkoobchodyPage"
    title: "Velkoobchody"

    VelkoobchodyLogic {
        id: logic
    }

    ReorderList {
        id: reorderList
        objectName: "velkoobchodyList"
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 88
        model: logic.model
        onMoved: (taken, dropped) => logic.move(taken, dropped)
        delegate: VelkoobchodRow {
            list: reorderList
            onTapped: logic.edit(index)
            onDeleteRequested: logic.remove(index)
        }
    }

    // Shown while a synchronisation under way is let finish before the list is read.
    BusyIndicator {
        objectName: "velkoobchodyLoading"
        anchors.centerIn: parent
        running: !logic.ready
        visible: running
        Accessible.name: "Načítám velkoobchody"
    }

    FabItem {
        objectName: "velkoobchodyAdd"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        compact: true
        enabled: logic.ready
        iconName: "add"
        label: "Přidat velkoobchod"
        onClicked: logic.add()
    }
}
