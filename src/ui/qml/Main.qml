import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    visible: false
    Material.theme: Material.Light
}
