import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Desktop_PinnedItem"
    iconKey: "ic_pin"
    playable: true
    tint: Skin.colors["Brush_Tile_Background"]
}
