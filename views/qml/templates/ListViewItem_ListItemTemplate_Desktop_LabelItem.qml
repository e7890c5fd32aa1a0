import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Desktop_LabelItem"
    iconKey: "ic_tab_recordings"
}
