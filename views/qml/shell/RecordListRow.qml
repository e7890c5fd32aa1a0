import QtQuick
import Corvane.Views

// One row of a recordings list: a tap (a station: after the double-tap wait) or a selection
// (a saved file), the right button with the mouse, a hold with touch or stylus.
RowBase {
    id: row

    required property var record
    required property var page
    // A saved file: a tap selects it and opens its page at once.
    property bool local: false

    signal selected()

    TapHandler {
        objectName: "rowTap"
        acceptedButtons: Qt.LeftButton
        onTapped: {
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
            holdPoint = row.mapToItem(null, point.position)
            row.page.itemsView_Holding(row.record, holdPoint)
        }
    }
}
