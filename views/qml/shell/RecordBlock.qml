import QtQuick
import QtQuick.Controls
import Corvane.Views

// A collapsible block of the recordings page: its drop-down with the title and the count, the
// folder buttons, then the list while expanded.
Column {
    id: block

    required property string title
    required property var parameters
    required property string listName
    property alias list: blockList
    property alias model: blockList.model
    property alias delegate: blockList.delegate
    default property alias buttons: buttonRow.data
    readonly property bool expanded: block.parameters ? block.parameters.isBlockExpanded : true

    spacing: SkinValues.spacing / 2

    Row {
        spacing: SkinValues.spacing
        Button {
            id: dropDown
            objectName: block.objectName + "DropDown"
            flat: true
            text: (block.expanded ? "\u25BE " : "\u25B8 ") + block.title + "  ("
                  + (block.parameters ? block.parameters.itemsInBlock : 0) + ")"
            onClicked: if (block.parameters) block.parameters.isBlockExpanded = !block.parameters.isBlockExpanded
        }
        Row {
            id: buttonRow
            spacing: SkinValues.spacing / 2
        }
    }
    ListView {
        id: blockList
        objectName: block.listName
        width: block.width
        height: block.expanded ? contentHeight : 0
        visible: block.expanded
        interactive: false
        currentIndex: -1
    }
}
