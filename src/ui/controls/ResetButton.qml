import QtQuick

// The password-reset button of the login screen: red 400 text.
TextButton {
    contentColor: "#EF5350"
}
