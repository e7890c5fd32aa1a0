import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Corvane.Views

// The tile layouts of a list page: its groups as one list of rows (TileRowsModel), made only
// while they are in view and a little beyond, so a page of 1,000 tiles costs what its window
// shows. Each group with a title starts with its header button; its tiles follow, as many to
// a row as whole tiles fit in the width inside the margins (maxRowsOrColumns).
//
// Two handlers on the grid serve every tile; they find the tile under the pointer. A tap opens
// it (the page waits for a double tap first; on phones it is a selection), a double tap plays
// it, a right click asks for its menu after the press that began it, and a touch or stylus
// hold asks for the menu as the hold starts and again as it ends. A mouse held long is no hold.
ListView {
    id: root

    required property var page
    property alias groups: rows.groups
    property real itemWidth: SkinValues.tileSize
    property real itemHeight: SkinValues.tileSize
    readonly property int maxRowsOrColumns: itemWidth > 0 ? Math.floor((width - leftMargin - rightMargin) / itemWidth) : 3
    // The tiles of all groups, shown or not.
    readonly property int itemCount: rows.itemCount

    clip: true
    leftMargin: SkinValues.spacing
    rightMargin: SkinValues.spacing
    topMargin: SkinValues.spacing
    model: TileRowsModel { id: rows }
    ScrollBar.vertical: ScrollBar {}

    // A new column count lays the rows out again from the top: the view goes back to the row
    // that now holds what its top row started with.
    onMaxRowsOrColumnsChanged: {
        const top = root.indexAt(0, root.contentY + 1)
        const entry = top > 0 ? rows.entryOfRow(top) : -1
        rows.columns = root.maxRowsOrColumns
        // After the view has laid out the new rows, which would put it back at the top.
        if (entry >= 0)
            Qt.callLater(() => root.positionViewAtIndex(rows.rowOfEntry(entry), ListView.Beginning))
    }
    Component.onCompleted: rows.columns = root.maxRowsOrColumns

    // The tile under a point of the scene; null on headers and beside the tiles.
    function tileAt(scenePoint) {
        const inContent = root.contentItem.mapFromItem(null, scenePoint.x, scenePoint.y)
        const row = root.itemAt(inContent.x, inContent.y)
        return row && row.tileAt ? row.tileAt(row.mapFromItem(null, scenePoint.x, scenePoint.y)) : null
    }

    delegate: DelegateChooser {
        role: "header"
        DelegateChoice {
            roleValue: true
            Item {
                id: header
                required property string title
                required property var headerItem
                required property bool lastOfGroup
                width: root.width - root.leftMargin - root.rightMargin
                height: headerButton.height + SkinValues.spacing / 2 + (lastOfGroup ? SkinValues.spacing : 0)
                Button {
                    id: headerButton
                    objectName: "groupHeaderButton"
                    flat: true
                    text: header.title
                    contentItem: Text {
                        text: header.title
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody * 1.2
                        font.bold: true
                    }
                    onClicked: root.page.HeaderGridButton_Click(header.headerItem)
                }
            }
        }
        DelegateChoice {
            roleValue: false
            Row {
                id: tileRow
                required property var cells
                required property bool lastOfGroup
                width: root.width - root.leftMargin - root.rightMargin
                height: root.itemHeight + (lastOfGroup ? SkinValues.spacing : 0)

                function tileAt(point) {
                    if (point.y < 0 || point.y >= root.itemHeight || point.x < 0)
                        return null
                    return tiles.itemAt(Math.floor(point.x / root.itemWidth))
                }

                Repeater {
                    id: tiles
                    model: tileRow.cells
                    delegate: BrowseTile {
                        width: root.itemWidth
                        height: root.itemHeight
                    }
                }
            }
        }
    }

    TapHandler {
        objectName: "tileTap"
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressedChanged: if (pressed) root.page.itemsView_PointerPressed()
        onTapped: (eventPoint, button) => {
            const tile = root.tileAt(eventPoint.scenePosition)
            if (!tile)
                return
            if (button === Qt.RightButton)
                root.page.itemsView_RightTapped(tile.record, eventPoint.scenePosition)
            else if (root.page.phoneRules)
                root.page.itemsView_SelectionChanged(tile.record)
            else if (tapCount === 1)
                root.page.itemsView_Tapped(tile.record, tile.hitTag(tile.mapFromItem(null, eventPoint.scenePosition)))
        }
        onDoubleTapped: (eventPoint, button) => {
            const tile = button === Qt.LeftButton ? root.tileAt(eventPoint.scenePosition) : null
            if (tile)
                root.page.itemsView_DoubleTapped(tile.record)
        }
    }
    TapHandler {
        id: holdHandler
        objectName: "tileHold"
        acceptedDevices: PointerDevice.TouchScreen | PointerDevice.Stylus
        property bool holding: false
        property var holdRecord
        property point holdPoint
        onPressedChanged: {
            if (pressed) {
                root.page.itemsView_PointerPressed()
            } else if (holding) {
                holding = false
                root.page.itemsView_Holding(holdRecord, holdPoint)
            }
        }
        onLongPressed: {
            const tile = root.tileAt(point.scenePosition)
            if (!tile)
                return
            holding = true
            holdRecord = tile.record
            holdPoint = point.scenePosition
            root.page.itemsView_Holding(holdRecord, holdPoint)
        }
    }
}
