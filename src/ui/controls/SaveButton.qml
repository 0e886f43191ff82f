import QtQuick

// The "Uložit" button of the editors: white on green 400, corner radius 25.
TextButton {
    contentColor: "white"
    fillColor: "#66BB6A"
    radius: 25
}
