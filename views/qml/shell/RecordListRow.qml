import QtQuick
import Corvane.Views

// One row of a recordings list: a tap (a station: after the double-tap wait) or a selection
// (a saved file), the right button with the mouse, a hold with touch or stylus.
RowBase {
    id: row
    objectName: "recordListRow"

    required property var record
    required property var page
    // A saved file: a tap selects it and opens its page at once.
    property bool local: false

    signal selected()
    // A touch hold opened the menu: its release is no tap, however late the tap handler's own
    // long-press timer fires on a busy machine.
    property bool holdShown: false

    TapHandler {
        objectName: "rowTap"
        acceptedButtons: Qt.LeftButton
        onPressedChanged: if (pressed) row.holdShown = false
        onTapped: {
            if (row.holdShown)
                return
            if (row.local)
                row.selected()
            else if (tapCount === 1)
                row.page.itemsView_Tapped(row.record, "")
        }
        onDoubleTapped: if (!row.local) row.page.itemsView_DoubleTapped(row.record)
    }
    TapHandler {
        objectName: "rowRightTap"
        acceptedButtons: Qt.RightButton
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onPressedChanged: if (pressed) row.page.itemsView_PointerPressed()
        onTapped: (point) => row.page.itemsView_RightTapped(row.record, row.mapToItem(null, point.position))
    }
    TapHandler {
        objectName: "rowHold"
        acceptedDevices: PointerDevice.TouchScreen | PointerDevice.Stylus
        property bool holding: false
        property point holdPoint
        onPressedChanged: {
            if (pressed) {
                row.page.itemsView_PointerPressed()
            } else if (holding) {
                holding = false
                row.page.itemsView_Holding(row.record, holdPoint)
            }
        }
        onLongPressed: {
            holding = true
            row.holdShown = true
            holdPoint = row.mapToItem(null, point.position)
            row.page.itemsView_Holding(row.record, holdPoint)
        }
    }
}
