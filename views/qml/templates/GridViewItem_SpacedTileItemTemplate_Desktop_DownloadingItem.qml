import QtQuick
import Corvane.Views

TileBase {
    objectName: "GridViewItem_SpacedTileItemTemplate_Desktop_DownloadingItem"
    iconKey: "ic_placeholder_podcast"
    playable: false
    tint: SkinValues.tileBackground
}
