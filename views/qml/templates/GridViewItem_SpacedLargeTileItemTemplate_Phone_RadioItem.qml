import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedLargeTileItemTemplate_Phone_RadioItem"
    iconKey: "ic_tab_radio"
    playable: true
    tint: Skin.colors["Brush_NavigationMenu_radio_Background"]
}
