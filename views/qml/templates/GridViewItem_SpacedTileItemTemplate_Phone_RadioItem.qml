import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Phone_RadioItem"
    iconKey: "ic_tab_radio"
    playable: true
    tint: SkinValues.tileBackground
}
