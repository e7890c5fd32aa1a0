import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_General_UnknownItem"
    iconKey: "ic_placeholder_radioStation"
}
