pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Theme

// A report table as VykazLogic lays it out for the width offered: header, body rows, footer of
// totals. It stands at the left edge and scrolls sideways when the width is too small.
Flickable {
    id: root

    // {width, scrolls, header, rows, footer} (vykaz_table_view.h)
    property var view: ({})
    readonly property bool scrolls: view.scrolls ?? false

    implicitHeight: table.height + (scrolls ? bar.height : 0)
    height: implicitHeight
    contentWidth: table.width
    contentHeight: table.height
    flickableDirection: Flickable.HorizontalFlick
    interactive: scrolls
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollBar.horizontal: ScrollBar {
        id: bar
        objectName: "vykazTableScrollBar"
        policy: root.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    component CellText: Text {
        required property var cell
        property bool header: false
        readonly property bool oneLine: (cell.numeric ?? false) && !header
        width: cell.width
        leftPadding: 4
        rightPadding: 4
        topPadding: 5
        bottomPadding: 5
        text: cell.text ?? ""
        color: cell.color ?? Theme.onSurface
        horizontalAlignment: (cell.numeric ?? false) ? Text.AlignRight : Text.AlignLeft
        wrapMode: oneLine ? Text.NoWrap : Text.WordWrap
        maximumLineCount: header ? 6 : 4
        elide: oneLine ? Text.ElideNone : Text.ElideRight
        fontSizeMode: oneLine ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 6
    }

    // The cells' texts decide a row's height; their backgrounds stand behind them, as high as the row.
    component TableRow: Item {
        id: row
        property var cells: []
        property bool header: false
        property bool footer: false
        property color background: "transparent"
        width: table.width
        height: texts.height

        Rectangle {
            anchors.fill: parent
            color: row.background
        }
        Row {
            x: 4
            height: parent.height
            Repeater {
                model: row.cells
                Rectangle {
                    required property var modelData
                    width: modelData.width
                    height: row.height
                    color: modelData.background ?? "transparent"
                }
            }
        }
        Row {
            id: texts
            x: 4
            Repeater {
                model: row.cells
                CellText {
                    required property var modelData
                    cell: modelData
                    header: row.header
                    readonly property font style: row.header ? Theme.tableHeader : Theme.bodyMedium
                    font.family: style.family
                    font.pixelSize: style.pixelSize
                    font.letterSpacing: style.letterSpacing
                    font.weight: row.footer ? Font.Bold : style.weight
                }
            }
        }
    }

    Column {
        id: table
        objectName: "vykazTable"
        width: root.view.width ?? 0

        TableRow {
            objectName: "vykazTableHeader"
            cells: root.view.header ?? []
            header: true
        }
        Rectangle { width: table.width; height: 1; color: Theme.outlineVariant }
        Column {
            id: body
            Repeater {
                id: bodyRows
                model: root.view.rows ?? []
                TableRow {
                    required property var modelData
                    cells: modelData.cells
                    background: modelData.background
                }
            }
        }
        Rectangle { width: table.width; height: 1; color: Theme.outlineVariant }
        TableRow {
            objectName: "vykazTableFooter"
            cells: root.view.footer ?? []
            footer: true
        }
    }

    // One tooltip for the whole table: the hovered body cell's.
    MouseArea {
        id: hover
        width: table.width
        height: table.height
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        property string tip: ""
        onPositionChanged: (mouse) => tip = tipAt(mouse.x, mouse.y)
        onExited: tip = ""

        function tipAt(x, y) {
            const p = mapToItem(body, x, y)
            const rows = root.view.rows ?? []
            for (let r = 0; r < bodyRows.count; ++r) {
                const item = bodyRows.itemAt(r)
                if (!item || p.y < item.y || p.y >= item.y + item.height)
                    continue
                let left = 4
                for (const cell of rows[r].cells) {
                    if (p.x >= left && p.x < left + cell.width)
                        return cell.tip ?? ""
                    left += cell.width
                }
                return ""
            }
            return ""
        }

        ToolTip.visible: tip !== "" && containsMouse
        ToolTip.text: tip
        ToolTip.delay: 500
    }
}
