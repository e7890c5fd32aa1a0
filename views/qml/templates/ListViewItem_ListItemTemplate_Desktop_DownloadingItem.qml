import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Desktop_DownloadingItem"
    iconKey: "ic_placeholder_podcast"
}
