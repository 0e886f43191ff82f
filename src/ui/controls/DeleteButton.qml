import QtQuick

// The delete button of the card editor: white on red 400.
TextButton {
    contentColor: "white"
    fillColor: "#EF5350"
}
