import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// A product as a row of the product table: the cells in the header's widths, the counter at its end.
// A custom product's row has the custom-product colour, any other the `color` it is given.
Rectangle {
    id: row

    property var widths: ({})
    property bool history: false
    property int number
    property string cislo
    property string nazev
    property string baleni
    property string ksKtn
    property string cena
    property string celkem
    property int count
    property string usual
    property bool editable: true // the counter takes changes
    property bool canEdit: false // the name opens the custom product editor
    property bool custom: false
    property color baseColor: MyColors.rowBase // the stripe of its place in its section

    signal countRequested(int count)
    signal editRequested()

    readonly property real nazevWidth: width - 16 - widths.number - widths.cislo - widths.baleni - widths.ksKtn
                                       - widths.cena - widths.celkem - widths.pocet
                                       - (history ? widths.obvykle : 0)

    implicitHeight: Math.max(44, nazevCell.implicitHeight + 8)
    color: custom ? MyColors.customProductRow : baseColor

    Row {
        x: 4
        height: parent.height

        CellText {
            width: row.widths.number
            text: row.number + "."
            font.bold: true
        }
        CellText {
            width: row.widths.cislo
            text: row.cislo
        }
        Item {
            id: nazevCell
            width: row.nazevWidth
            height: parent.height
            implicitHeight: nazevText.implicitHeight

            T.AbstractButton {
                id: nazevButton
                objectName: "vyrobekNazev"
                anchors.fill: parent
                enabled: row.canEdit
                hoverEnabled: true
                focusPolicy: row.canEdit ? Qt.StrongFocus : Qt.NoFocus
                Accessible.role: row.canEdit ? Accessible.Button : Accessible.StaticText
                Accessible.name: row.nazev
                Accessible.description: row.canEdit ? "Upravit výrobek" : ""
                onClicked: row.editRequested()

                ToolTip.visible: nazevHover.hovered
                ToolTip.text: row.nazev
                ToolTip.delay: 600

                background: StateLayer {
                    control: nazevButton
                    tint: Theme.primary
                    radius: 4
                }
            }
            HoverHandler { id: nazevHover }
            Text {
                id: nazevText
                x: 4
                width: parent.width - 8 - (editIcon.visible ? editIcon.width + 4 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: row.nazev
                font.family: Theme.bodyMedium.family
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Icon {
                id: editIcon
                visible: row.canEdit
                x: nazevText.x + Math.min(nazevText.implicitWidth, nazevText.width) + 4
                anchors.verticalCenter: parent.verticalCenter
                name: "edit"
                size: 16
                color: Theme.primary
            }
        }
        CellText {
            width: row.widths.baleni
            text: row.baleni
        }
        CellText {
            width: row.widths.ksKtn
            text: row.ksKtn
            horizontalAlignment: Text.AlignHCenter
        }
        CellText {
            width: row.widths.cena
            text: row.cena
            horizontalAlignment: Text.AlignRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
        }
        CellText {
            objectName: "vyrobekCelkem"
            width: row.widths.celkem
            text: row.celkem
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
        }
        CellText {
            id: usualCell
            visible: row.history
            width: row.widths.obvykle
            text: row.usual
            font.italic: true
            color: MyColors.usualQuantity
            horizontalAlignment: Text.AlignHCenter

            HoverHandler { id: usualHover }
            ToolTip.visible: usualHover.hovered && usualCell.text !== ""
            ToolTip.text: "Obvyklé množství (medián) v posledních objednávkách"
            ToolTip.delay: 500
        }
        Item {
            width: row.widths.pocet
            height: parent.height
            CountWidget {
                objectName: "vyrobekCount"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                dense: true
                value: row.count
                editable: row.editable
                onChanged: (value) => row.countRequested(value)
            }
        }
    }

    component CellText: Text {
        height: parent.height
        leftPadding: 4
        rightPadding: 4
        verticalAlignment: Text.AlignVCenter
        color: Theme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
