import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Desktop_RadioItem"
    iconKey: "ic_tab_radio"
    playable: true
    tint: SkinValues.tileBackground
}
