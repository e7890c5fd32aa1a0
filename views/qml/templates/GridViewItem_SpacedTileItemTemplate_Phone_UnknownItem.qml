import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Phone_UnknownItem"
    iconKey: "ic_placeholder_radioStation"
    playable: false
    tint: Skin.colors["Color_Surface"]
}
