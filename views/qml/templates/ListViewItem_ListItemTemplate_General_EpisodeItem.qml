import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_General_EpisodeItem"
    iconKey: "ic_placeholder_podcast"
}
