import QtQuick
import Tarvik.Theme

// The "Uložit" button of the editors: white on green 400, corner radius 25.
TextButton {
    contentColor: MyColors.onColorFill
    fillColor: MyColors.confirm
    radius: 25
}
