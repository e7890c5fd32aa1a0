import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Desktop_FavoriteItem"
    iconKey: "ic_favorite"
    playable: true
    tint: SkinValues.tileBackground
}
