import QtQuick
import Tarvik

// A page with nothing on it but its app bar and one text.
TarvikPage {
    objectName: "plainPage"
    title: "Zkušební stránka"

    Text {
        anchors.centerIn: parent
        text: "Obsah stránky"
        font: Theme.bodyLarge
        color: Theme.onSurface
    }
}
