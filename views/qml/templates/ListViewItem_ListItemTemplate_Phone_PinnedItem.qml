import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Phone_PinnedItem"
    iconKey: "ic_pin"
}
