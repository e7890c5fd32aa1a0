import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Phone_RecordedStreamItem"
    iconKey: "ic_tab_recordings"
}
