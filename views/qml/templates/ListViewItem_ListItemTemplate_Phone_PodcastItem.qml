import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Phone_PodcastItem"
    iconKey: "ic_tab_podcasts"
}
