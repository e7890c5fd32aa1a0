import QtQuick
import QtQuick.Controls
import Corvane.Views

// A tile: background, icon, title and the play/pause button that shows while a mouse hovers.
VariableGrid {
    id: root

    property string title
    property string iconKey: "ic_placeholder_radioStation"
    property color tint: Skin.colors["Brush_Tile_Background"]
    property bool playable: true

    width: GridView.view ? GridView.view.cellWidth : Skin.sizes["Size_Tile"]
    height: GridView.view ? GridView.view.cellHeight : Skin.sizes["Size_Tile"]

    Rectangle {
        id: face
        objectName: "tileFace"
        anchors.fill: parent
        anchors.margins: Skin.thickness("Thickness_Tile_Desktop_Margin").left
        radius: Skin.sizes["Size_Radius"]
        color: root.tint

        Icon {
            anchors.centerIn: parent
            width: Skin.sizes["Size_IconLarge"]
            height: width
            iconKey: root.iconKey
            color: Skin.colors["Color_Foreground"]
        }
        Label {
            objectName: "tileTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Skin.sizes["Size_Spacing"]
            text: root.title
            elide: Text.ElideRight
            color: Skin.colors["Color_Foreground"]
            font.pixelSize: Skin.sizes["Size_FontBody"]
        }
        Button {
            objectName: "playPauseButton"
            visible: false
            enabled: root.playable
            anchors.centerIn: parent
            icon.width: Skin.sizes["Size_Icon"]
            icon.height: Skin.sizes["Size_Icon"]
            text: qsTr("Play")
            display: AbstractButton.IconOnly
            Accessible.name: qsTr("Play or pause %1").arg(root.title)
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Skin.sizes["Duration_StateChange"] } }
        }
    }
}
