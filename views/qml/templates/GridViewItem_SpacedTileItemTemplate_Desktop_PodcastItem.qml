import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Desktop_PodcastItem"
    iconKey: "ic_tab_podcasts"
    playable: true
    tint: SkinValues.tileBackground
}
