import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Phone_LabelItem"
    iconKey: "ic_tab_recordings"
    playable: false
    tint: Skin.colors["Brush_NavigationMenu_music_Background"]
}
