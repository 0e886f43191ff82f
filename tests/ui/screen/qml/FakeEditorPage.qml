import QtQuick
import Tarvik.Navigation

// Stands in for an editor page: shows its arguments and is closed by the test.
TarvikPage {
    objectName: "fakeEditorPage"
    title: "Editor"
}
