import QtQuick
import QtQuick.Controls.Material
import Tarvik.Theme

// The scrollbar of every scrolling list: always shown while the list has more than it shows, on the
// list's own scrolling; its width stays reserved, so rows do not move when it comes or goes.
ScrollBar {
    policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    Material.foreground: Theme.onSurfaceVariant
}
