import QtQuick
import Tarvik.Theme
import Tarvik.Tour

// The guided tour over the window: everything dimmed but the highlighted control, and a white
// bubble with the step's text next to it. A tap anywhere moves to the next step.
Item {
    id: overlay

    required property TourScope scope

    objectName: "tourOverlay"
    visible: scope.active
    z: 150

    // The highlight in this item's coordinates.
    readonly property rect hole: {
        const r = scope.highlight
        const p = overlay.mapFromItem(null, r.x, r.y)
        return Qt.rect(p.x, p.y, r.width, r.height)
    }
    readonly property color dim: MyColors.tourScrim
    readonly property bool below: hole.y + hole.height + 16 + bubble.height <= height

    onWidthChanged: scope.refresh()
    onHeightChanged: scope.refresh()

    // Everything but the highlight is dimmed, corners included: one ring whose inner edge is the
    // highlight's outline and whose outer edge lies beyond every corner of the window.
    Rectangle {
        readonly property real reach: overlay.width + overlay.height
        x: overlay.hole.x - reach; y: overlay.hole.y - reach
        width: overlay.hole.width + 2 * reach; height: overlay.hole.height + 2 * reach
        color: "transparent"
        border.color: overlay.dim
        border.width: reach
        radius: highlight.radius + reach
    }
    Rectangle {
        id: highlight
        objectName: "tourHighlight"
        x: overlay.hole.x; y: overlay.hole.y
        width: overlay.hole.width; height: overlay.hole.height
        color: "transparent"
        border.color: MyColors.tourBubble
        border.width: 2
        radius: overlay.scope.shape === TourTarget.RoundedRect ? 8 : Math.min(width, height) / 2
    }

    // The arrow from the bubble to the control.
    Rectangle {
        width: 14; height: 14
        rotation: 45
        color: MyColors.tourBubble
        x: Math.max(bubble.x + 12, Math.min(bubble.x + bubble.width - 26,
                                            overlay.hole.x + overlay.hole.width / 2 - 7))
        y: overlay.below ? bubble.y - 7 : bubble.y + bubble.height - 7
    }

    Rectangle {
        id: bubble
        objectName: "tourBubble"
        width: Math.min(360, overlay.width - 32)
        height: bubbleText.implicitHeight + 32
        radius: 8
        color: MyColors.tourBubble
        x: Math.max(16, Math.min(overlay.width - width - 16, overlay.hole.x + overlay.hole.width / 2 - width / 2))
        y: overlay.below ? overlay.hole.y + overlay.hole.height + 16
                         : Math.max(16, overlay.hole.y - 16 - height)

        Text {
            id: bubbleText
            objectName: "tourBubbleText"
            anchors.fill: parent
            anchors.margins: 16
            text: overlay.scope.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.bodyMedium
            color: MyColors.onTourBubble
        }
    }

    MouseArea {
        objectName: "tourNext"
        anchors.fill: parent
        onClicked: overlay.scope.next()
        Accessible.role: Accessible.Button
        Accessible.name: "Další krok nápovědy"
    }
}
