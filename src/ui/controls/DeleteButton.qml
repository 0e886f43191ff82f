import QtQuick
import Tarvik.Theme

// The delete button of the card editor: white on red 400.
TextButton {
    contentColor: MyColors.onColorFill
    fillColor: MyColors.destructive
}
