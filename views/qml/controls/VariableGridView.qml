import QtQuick
import Corvane.Views

// A grid of uniform, recycled tile cells whose column count follows its width:
// maxRowsOrColumns = floor(width / itemWidth) (3 while itemWidth is 0). A count of 0 is kept
// for the markup, while the grid still lays out one column.
GridView {
    id: root

    property real itemWidth: Skin.sizes["Size_Tile"]
    property real itemHeight: Skin.sizes["Size_Tile"]
    property int maxRowsOrColumns: 3
    readonly property int shownColumns: Math.max(1, maxRowsOrColumns)

    cellWidth: itemWidth > 0 ? itemWidth : width / 3
    cellHeight: itemHeight
    clip: true
    keyNavigationEnabled: true
    activeFocusOnTab: true

    onWidthChanged: maxRowsOrColumns = itemWidth > 0 ? Math.floor(width / itemWidth) : 3
}
