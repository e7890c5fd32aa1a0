import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_General_FakeItem"
    iconKey: "ic_placeholder_radioStation"
    playable: false
    tint: Skin.colors["Color_Background"]
}
