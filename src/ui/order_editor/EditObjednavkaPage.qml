pragma ComponentBehavior: Bound
import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.OrderEditor
import Tarvik.Theme

// The order editor: a new order of a card, or a stored one to change or (confirmed) only to view.
// Narrow windows show the overview and the catalogue as two tabs; wide ones the category list beside
// the header and the shown category, or the overview beside the category tiles. args and result:
// order_editor/editor_opening.h.
TarvikPage {
    id: page
    objectName: "editObjednavkaPage"

    title: logic.title
    guarded: !logic.readOnly
    backButtonCancels: true
    appBar.backIcon: logic.readOnly ? "arrow_back" : "close"
    appBar.backTooltip: logic.readOnly ? "Zpět" : "Zrušit Úpravy"
    appBar.color: MyColors.warning
    appBar.foreground: MyColors.editorTabText
    // The tab strip continues the bar in the narrow layout and wears the shadow instead.
    appBar.layer.enabled: body !== EditObjednavkaLogic.Tabs

    readonly property int body: logic.bodyFor(width)
    property bool firstFrameSeen: false

    onBackRequested: (cancelled) => logic.leave(cancelled)

    EditObjednavkaLogic {
        id: logic
        args: page.args
        onCloseRequested: (result) => page.close(result)
        onLeaveRequested: page.leave()
    }

    // The application's holder learns of the editor once its first frame is on the screen.
    Connections {
        target: page.Window.window
        enabled: !page.firstFrameSeen
        function onFrameSwapped() {
            page.firstFrameSeen = true
            logic.firstFrameShown()
        }
    }

    appBar.actions: SaveButton {
        objectName: "editObjednavkaSave"
        visible: !logic.readOnly
        text: "Uložit"
        enabled: !logic.busy
        onClicked: logic.save()
    }

    // The body of the layout, made anew when the layout changes; none until the holder is there.
    Loader {
        id: bodyLoader
        objectName: "objednavkaBody"
        anchors.fill: parent
        readonly property string file: logic.cubit === null ? ""
                                     : page.body === EditObjednavkaLogic.Tabs ? "ObjednavkaTabsBody.qml"
                                     : page.body === EditObjednavkaLogic.List ? "ObjednavkaListBody.qml"
                                     : "ObjednavkaKartyBody.qml"
        function load() {
            if (file === "")
                source = ""
            else
                setSource(file, { logic: logic })
        }
        onFileChanged: load()
        Component.onCompleted: load()
    }
}
