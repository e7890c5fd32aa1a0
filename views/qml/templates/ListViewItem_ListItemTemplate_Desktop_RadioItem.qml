import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Desktop_RadioItem"
    iconKey: "ic_tab_radio"
}
