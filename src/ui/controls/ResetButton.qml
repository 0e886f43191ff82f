import QtQuick
import Tarvik.Theme

// The password-reset button of the login screen: red 400 text.
TextButton {
    contentColor: MyColors.destructive
}
