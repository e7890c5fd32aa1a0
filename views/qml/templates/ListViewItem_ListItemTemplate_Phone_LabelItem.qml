import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Phone_LabelItem"
    iconKey: "ic_tab_recordings"
}
