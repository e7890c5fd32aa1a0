import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_General_EpisodeItem"
    iconKey: "ic_placeholder_podcast"
    playable: true
    tint: SkinValues.tileBackground
}
