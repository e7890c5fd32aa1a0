import QtQuick
import Corvane.Views

// A tile of a list page's grid: the placeholder picture, the name and, in its corner, the play
// area whose taps the tile leaves to its play button. The grid that shows it handles its
// gestures (TileGridView), so a tile holds no handler of its own.
Item {
    id: root
    objectName: "dashboardTile"

    // The cell of its row: the item model's roles by name.
    required property var modelData
    readonly property var record: modelData.record
    readonly property string text: modelData.text
    readonly property string kind: modelData.kind

    width: SkinValues.tileSize
    height: SkinValues.tileSize

    // The tag of what a point of the tile hits: the play area's, else nothing.
    function hitTag(point) {
        const p = root.mapToItem(playPauseArea, point.x, point.y)
        return playPauseArea.contains(p) ? playPauseArea.tag : ""
    }

    Rectangle {
        id: face
        objectName: "tileFace"
        anchors.fill: parent
        anchors.margins: SkinValues.tileDesktopMargin
        radius: SkinValues.radius
        color: SkinValues.tileBackground

        PlaceholderIcon {
            objectName: "tilePlaceholder"
            anchors.centerIn: parent
            width: SkinValues.iconLarge
            height: width
            iconKey: root.kind.indexOf("podcast") >= 0 ? "ic_placeholder_podcast" : "ic_placeholder_radioStation"
        }
        Text {
            objectName: "tileTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: SkinValues.spacing
            text: root.text
            elide: Text.ElideRight
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
        }
        Item {
            id: playPauseArea
            objectName: "playPauseArea"
            readonly property string tag: "PlayPauseButtonArea"
            anchors.top: parent.top
            anchors.right: parent.right
            width: 40
            height: 40
        }
    }
}
