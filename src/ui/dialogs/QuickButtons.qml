pragma ComponentBehavior: Bound
import QtQuick
import Tarvik.Controls

// The quick buttons of a value dialog: one text button "N%" per value.
Row {
    id: row
    property var values: []
    signal picked(int value)
    spacing: 4

    Repeater {
        model: row.values
        TextButton {
            required property var modelData
            objectName: "quick_" + modelData
            text: modelData + "%"
            onClicked: row.picked(modelData)
        }
    }
}
