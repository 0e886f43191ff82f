pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.State
import Tarvik.Theme
import Tarvik.Tour

// A row of the card list: the card's name, its last delivery, and in the narrow layout the quick
// order and reminder buttons.
ItemDelegate {
    id: row

    required property int index
    required property var id_karty
    required property string jmeno
    required property var lastObjed
    required property CardListLogic logic
    property bool wide: false
    property bool quickButtons: false

    readonly property bool selected: wide && AppCubit.selectedKartaId === id_karty
    readonly property string subtitle: logic.subtitle(lastObjed)

    objectName: "kartaRow_" + jmeno
    height: Math.max(56, column.implicitHeight + 16) + 4
    padding: 0
    hoverEnabled: true
    Accessible.name: jmeno
    ToolTip.visible: hovered
    ToolTip.text: "Klepnutím otevřete tuto kartu."
    ToolTip.delay: 800

    background: Item {
        ElevationShadow {
            y: 2
            width: row.width
            height: row.height - 4
            radius: 4
            elevation: 2
        }
        Rectangle {
            y: 2
            width: row.width
            height: row.height - 4
            radius: 4
            color: row.selected ? Theme.primaryContainer : (row.index % 2 === 0 ? MyColors.rowStripe : MyColors.rowBase)
            StateLayer {
                anchors.fill: parent
                radius: parent.radius
                control: row
                tint: Theme.onSurface
            }
        }
    }

    contentItem: rowContent

    Item {
        id: rowContent
        Column {
            id: column
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: buttons.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: row.jmeno
                font: Theme.bodyLarge
                color: row.selected ? Theme.onPrimaryContainer : Theme.onSurface
            }
            Text {
                visible: row.subtitle !== ""
                width: parent.width
                elide: Text.ElideRight
                text: row.subtitle
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }

        // Made only where they show (the narrow layout with quick actions on): the rows of the wide
        // list do without them.
        Loader {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            active: row.quickButtons
            // Made with the row when the Loader becomes active.
            Component.onCompleted: setSource("qrc:/Tarvik/Cards/KartaQuickButtons.qml", { row: row })
        }
    }

    onClicked: logic.rowTapped(id_karty, wide)

    TourTarget {
        key: row.index === 0 ? "p0_prvni_karta" : ""
        item: row
        text: row.index === 0 ? row.logic.firstTour(row.jmeno) : ""
    }
}
