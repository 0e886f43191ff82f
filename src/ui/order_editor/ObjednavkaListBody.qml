import QtQuick
import Tarvik.OrderEditor
import Tarvik.Orders
import Tarvik.Theme

// The wide list layout: the 280-px category list, beside it the customer, the header panes and the
// category chosen in the list (at first the overview of the ordered goods).
Item {
    id: body

    required property EditObjednavkaLogic logic

    KategorieListView {
        id: kategorie
        objectName: "objednavkaKategorie"
        width: 280
        height: parent.height
        cubit: body.logic.cubit
        asList: true
        selectsInPlace: true
        selectedId: body.logic.shownKategorie
        onKategorieChosen: (id) => body.logic.chosenKategorie = id
    }
    Rectangle {
        id: divider
        color: Theme.outlineVariant
        anchors.left: kategorie.right
        width: 1
        height: parent.height
    }
    Item {
        id: side
        anchors.left: divider.right
        anchors.right: parent.right
        height: parent.height
        CustomerHeading {
            id: name
            width: side.width
            text: body.logic.jmeno
        }
        HeadPanes {
            id: panes
            anchors.top: name.bottom
            width: side.width
            logic: body.logic
            sideBySide: true
        }
        Item {
            anchors.top: panes.bottom
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            width: side.width
            clip: true

            Rectangle {
                id: overviewBar
                objectName: "prehledZboziBar"
                visible: body.logic.shownKategorie === -3
                width: parent.width
                height: visible ? overviewText.implicitHeight + 16 : 0
                color: Theme.surfaceContainerHighest
                Text {
                    id: overviewText
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Přehled zboží"
                    font.family: Theme.titleMedium.family
                    font.pixelSize: Theme.titleMedium.pixelSize
                    font.bold: true
                    color: Theme.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            OverviewGoodsView {
                visible: body.logic.shownKategorie === -3
                anchors.top: overviewBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                cubit: body.logic.cubit
            }
            KategorieSeparator {
                id: separator
                visible: body.logic.shownKategorie !== -3
                width: parent.width
                text: body.logic.shownKategorieName
            }
            KategorieVyrobkyView {
                visible: body.logic.shownKategorie !== -3
                anchors.top: separator.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                cubit: body.logic.cubit
                kategorieId: body.logic.shownKategorie
            }
        }
    }
}
