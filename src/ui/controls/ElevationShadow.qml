import QtQuick
import QtQuick.Controls.Material.impl

// The Material shadow of an opaque surface at an elevation, drawn without a layer: give it the
// surface's geometry and corner radius and put it just before the surface. (`ElevationEffect` as a
// layer effect draws the same shadow through two offscreen layers per item, which a list of rows
// pays for in every frame it draws them.)
Item {
    id: shadow

    // 1, 2, 4, 6 or 8; any other draws nothing.
    property int elevation: 2
    property real radius: 0
    // The surface spans its parent's width: no rounded shadow at its ends.
    property bool fullWidth: false

    // Material's three shadows of an elevation (key, penumbra, ambient): vertical offset, blur and
    // spread in pixels.
    readonly property var parts: ({
        1: [[1, 3, 0], [1, 1, 0], [2, 1, -1]],
        2: [[1, 5, 0], [2, 2, 0], [3, 1, -2]],
        4: [[2, 4, -1], [4, 5, 0], [1, 10, 0]],
        6: [[3, 5, -1], [6, 10, 0], [1, 18, 0]],
        8: [[5, 5, -3], [8, 10, 1], [3, 14, 2]]
    })[elevation] ?? []

    BoxShadow {
        visible: shadow.parts.length > 0
        offsetY: shadow.parts[0]?.[0] ?? 0
        blurRadius: shadow.parts[0]?.[1] ?? 0
        spreadRadius: shadow.parts[0]?.[2] ?? 0
        color: Qt.rgba(0, 0, 0, 0.2)
        fullWidth: shadow.fullWidth
        source: shadow
    }
    BoxShadow {
        visible: shadow.parts.length > 0
        offsetY: shadow.parts[1]?.[0] ?? 0
        blurRadius: shadow.parts[1]?.[1] ?? 0
        spreadRadius: shadow.parts[1]?.[2] ?? 0
        color: Qt.rgba(0, 0, 0, 0.14)
        fullWidth: shadow.fullWidth
        source: shadow
    }
    BoxShadow {
        visible: shadow.parts.length > 0
        offsetY: shadow.parts[2]?.[0] ?? 0
        blurRadius: shadow.parts[2]?.[1] ?? 0
        spreadRadius: shadow.parts[2]?.[2] ?? 0
        color: Qt.rgba(0, 0, 0, 0.12)
        fullWidth: shadow.fullWidth
        source: shadow
    }
}
