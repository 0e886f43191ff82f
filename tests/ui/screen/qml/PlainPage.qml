import QtQuick
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.Theme

// A page with nothing on it but its app bar and one text.
TarvikPage {
    objectName: "plainPage"
    title: "Zkušební stránka"

    id: page

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            text: "Obsah stránky"
            font: Theme.bodyLarge
            color: Theme.onSurface
        }
        TextButton {
            objectName: "plainPageDone"
            text: "Hotovo"
            onClicked: page.close(42)
        }
    }
}
