import QtQuick
import Tarvik

TarvikWindow {
    visible: false
}
