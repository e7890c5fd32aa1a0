import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Desktop_DownloadedEpisodeItem"
    iconKey: "ic_media_audio"
}
