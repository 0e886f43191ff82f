import QtQuick
import QtQuick.Controls.Material.impl
import Tarvik.Theme

// The bar at the top of a page: a back button and the title; primary in the light theme, surface
// in the dark one, elevation 4.
Rectangle {
    id: bar

    property string title
    // A second, smaller line under the title; none when empty.
    property string subtitle
    property bool showBack: true
    property string backIcon: "arrow_back"
    property string backTooltip: "Zpět"
    signal backClicked()
    default property alias actions: actionRow.data

    // Text and icons; a bar in another colour (a category's, the order editor's) sets its own.
    property color foreground: Theme.appBarForeground

    implicitHeight: 64
    color: Theme.appBarBackground
    z: 1
    layer.enabled: true
    layer.effect: ElevationEffect { elevation: 4; fullWidth: true }

    IconButton {
        id: back
        objectName: "appBarBack"
        visible: bar.showBack
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        iconName: bar.backIcon
        iconColor: bar.foreground
        tooltip: bar.backTooltip
        onClicked: bar.backClicked()
    }

    Column {
        anchors.left: bar.showBack ? back.right : parent.left
        anchors.leftMargin: bar.showBack ? 8 : 16
        anchors.right: actionRow.left
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: bar.title
            font: Theme.titleLarge
            color: bar.foreground
            elide: Text.ElideRight
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }
        Text {
            objectName: "appBarSubtitle"
            visible: bar.subtitle !== ""
            width: parent.width
            text: bar.subtitle
            font.family: Theme.bodyMedium.family
            font.pixelSize: 14
            color: bar.foreground
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
}
