pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Controls
import Tarvik.Dialogs
import Tarvik.Theme

// A choice from a list: one row per title, with the icon before it and its subtitle under it when
// it has one. A tap answers the row's index; the cancelling button answers nothing.
TarvikDialog {
    id: dialog
    objectName: "dialogPickSel"

    readonly property var titles: args.titles ?? []
    readonly property var subtitles: args.subtitles ?? []

    title: args.title ?? ""

    contentItem: ListView {
        implicitHeight: Math.min(contentHeight, 420)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.titles.length

        delegate: PickRow {}
    }

    component PickRow: ItemDelegate {
        id: row
        required property int index
        readonly property string subtitle: dialog.subtitles[index] ?? ""
        objectName: "pickSelRow" + index
        width: ListView.view.width
        text: dialog.titles[index]
        Accessible.name: subtitle !== "" ? text + ", " + subtitle : text
        leftPadding: 8
        contentItem: Row {
            spacing: 16
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: dialog.args.icon ?? ""
                color: Theme.onSurfaceVariant
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: row.text
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
                Text {
                    visible: row.subtitle !== ""
                    text: row.subtitle
                    font: Theme.bodyMedium
                    color: Theme.onSurfaceVariant
                }
            }
        }
        onClicked: dialog.answer(index)
    }

    buttons: TextButton {
        objectName: "dialogCancel"
        text: dialog.args.cancelTxt ?? "Zrušit změnu"
        onClicked: dialog.dismiss()
    }
}
