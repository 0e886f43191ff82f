import QtQuick
import Tarvik.Controls

// The Material shadow of an opaque surface at an elevation, drawn without a layer or a shader: give
// it the surface's geometry and corner radius and put it just before the surface. The shadow is a
// nine-patch image made once per elevation and radius, so a list of rows draws it as textured
// quads of one texture.
Item {
    id: shadow

    // 1, 2, 4, 6 or 8; any other draws nothing.
    property int elevation: 2
    property real radius: 0
    // The surface spans its parent's width: no rounded shadow at its ends.
    property bool fullWidth: false

    readonly property var frame: Shadows.frame(elevation, radius, fullWidth, width, height)

    BorderImage {
        visible: source !== ""
        x: -shadow.frame.left
        y: -shadow.frame.top
        width: shadow.width + shadow.frame.left + shadow.frame.right
        height: shadow.height + shadow.frame.top + shadow.frame.bottom
        source: shadow.frame.source
        border.left: shadow.frame.borderLeft
        border.top: shadow.frame.borderTop
        border.right: shadow.frame.borderRight
        border.bottom: shadow.frame.borderBottom
        cache: true
    }
}
