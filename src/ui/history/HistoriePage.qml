import QtQuick
import QtQuick.Controls
import Tarvik.History
import Tarvik.Navigation
import Tarvik.Theme

// A card's order history: what the customer ordered in the latest confirmed orders.
TarvikPage {
    id: page
    objectName: "historiePage"
    title: logic.title
    appBar.subtitle: logic.subtitle

    readonly property bool wide: width >= 700

    HistorieLogic { id: logic }
    Component.onCompleted: logic.load(page.args)

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: flick.width
            topPadding: 16
            bottomPadding: 128

            BusyIndicator {
                objectName: "historieLoading"
                visible: logic.loading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48 + 64
                height: 48 + 64
                padding: 32
            }
            Text {
                objectName: "historieEmpty"
                visible: !logic.loading && logic.empty
                width: parent.width
                topPadding: 32
                bottomPadding: 32
                text: "Žádné výrobky v historii"
                font.family: Theme.bodyMedium.family
                font.pixelSize: 16
                color: Theme.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            VyrobkyTable {
                objectName: "historieTable"
                visible: !logic.loading && !logic.empty
                width: parent.width
                cols: logic.columns(page.wide)
                rows: { logic.loading; return logic.cells(page.wide) }
            }
        }
    }
}
