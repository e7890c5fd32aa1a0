import QtQuick
import Corvane.Views

// A dashboard tile with the browse gestures: a tap opens it (after the double-tap wait), a
// double tap plays it, a tap on its play area opens nothing, the right button or a touch or
// stylus hold asks for its menu. A local tile opens at once.
Item {
    id: root
    objectName: "dashboardTile"

    required property var record
    required property string text
    required property string kind
    required property var page
    property bool local: false

    width: SkinValues.tileSize
    height: SkinValues.tileSize

    function hitTag(point) {
        const p = root.mapToItem(playPauseArea, point.x, point.y)
        return playPauseArea.visible && playPauseArea.contains(p) ? playPauseArea.tag : ""
    }

    Rectangle {
        id: face
        objectName: "tileFace"
        anchors.fill: parent
        anchors.margins: SkinValues.tileDesktopMargin
        radius: SkinValues.radius
        color: SkinValues.tileBackground

        Icon {
            anchors.centerIn: parent
            width: SkinValues.iconLarge
            height: width
            iconKey: root.kind.indexOf("podcast") >= 0 ? "ic_placeholder_podcast"
                   : root.local ? "ic_tab_recordings" : "ic_placeholder_radioStation"
            color: SkinValues.foreground
        }
        Text {
            objectName: "tileTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: SkinValues.spacing
            text: root.text
            elide: Text.ElideRight
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
        }
        Item {
            id: playPauseArea
            objectName: "playPauseArea"
            readonly property string tag: "PlayPauseButtonArea"
            visible: !root.local
            anchors.top: parent.top
            anchors.right: parent.right
            width: 40
            height: 40
        }
    }

    TapHandler {
        objectName: "tileTap"
        acceptedButtons: Qt.LeftButton
        onTapped: (point) => {
            if (root.local)
                root.page.localItemsGrigView_SelectionChanged(root.record)
            else if (root.page.phoneRules)
                root.page.itemsView_SelectionChanged(root.record)
            else if (tapCount === 1)
                root.page.itemsView_Tapped(root.record, root.hitTag(point.position))
        }
        onDoubleTapped: if (!root.local) root.page.itemsView_DoubleTapped(root.record)
    }
    TapHandler {
        objectName: "tileRightTap"
        acceptedButtons: Qt.RightButton
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onPressedChanged: if (pressed) root.page.itemsView_PointerPressed()
        onTapped: (point) => root.page.itemsView_RightTapped(root.record, root.mapToItem(null, point.position))
    }
    TapHandler {
        objectName: "tileHold"
        acceptedDevices: PointerDevice.TouchScreen | PointerDevice.Stylus
        property bool holding: false
        property point holdPoint
        onPressedChanged: {
            if (pressed) {
                root.page.itemsView_PointerPressed()
            } else if (holding) {
                holding = false
                root.page.itemsView_Holding(root.record, holdPoint)
            }
        }
        onLongPressed: {
            holding = true
            holdPoint = root.mapToItem(null, point.position)
            root.page.itemsView_Holding(root.record, holdPoint)
        }
    }
}
