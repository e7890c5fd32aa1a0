import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Phone_FavoriteItem"
    iconKey: "ic_favorite"
    playable: true
    tint: SkinValues.tileBackground
}
