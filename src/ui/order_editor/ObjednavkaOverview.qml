import QtQuick
import Tarvik.OrderEditor
import Tarvik.Orders
import Tarvik.Theme

// The overview of an order: the customer, the header panes (side by side from 550 px, else one above
// the other) and the ordered goods.
Item {
    id: overview
    objectName: "objednavkaOverview"

    required property EditObjednavkaLogic logic

    CustomerHeading {
        id: name
        width: overview.width
        text: overview.logic.jmeno
    }
    HeadPanes {
        id: panes
        anchors.top: name.bottom
        width: overview.width
        logic: overview.logic
        sideBySide: overview.logic.panesSideBySide(overview.width)
    }
    Row {
        id: heading
        anchors.top: panes.bottom
        anchors.topMargin: 4
        width: overview.width
        height: headingText.implicitHeight
        spacing: 12
        leftPadding: 16
        rightPadding: 16
        readonly property real lineWidth: Math.max(0, (width - leftPadding - rightPadding - headingText.implicitWidth
                                                       - 2 * spacing) / 2)
        Rectangle {
            width: heading.lineWidth
            height: 2
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.outlineVariant
        }
        Text {
            id: headingText
            text: "Přehled Zboží"
            font: Theme.titleSmall
            color: Theme.onSurfaceVariant
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Rectangle {
            width: heading.lineWidth
            height: 2
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.outlineVariant
        }
    }
    OverviewGoodsView {
        anchors.top: heading.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        width: overview.width
        cubit: overview.logic.cubit
    }
}
