import QtQuick
import QtQuick.Controls.Material
import Tarvik.Theme

// The scrollbar of every scrolling list: always shown, on the list's own scrolling.
ScrollBar {
    policy: ScrollBar.AlwaysOn
    Material.foreground: Theme.onSurfaceVariant
}
