import QtQuick
import Corvane.Views

RowBase {
    objectName: "ListViewItem_ListItemTemplate_Desktop_PinnedItem"
    iconKey: "ic_pin"
}
