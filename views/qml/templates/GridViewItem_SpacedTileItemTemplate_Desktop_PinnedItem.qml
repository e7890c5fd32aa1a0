import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Desktop_PinnedItem"
    iconKey: "ic_pin"
    playable: true
    tint: SkinValues.tileBackground
}
