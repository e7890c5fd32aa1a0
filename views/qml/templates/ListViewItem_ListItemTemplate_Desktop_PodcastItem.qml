import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Desktop_PodcastItem"
    iconKey: "ic_tab_podcasts"
}
