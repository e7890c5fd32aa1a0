import QtQuick
import QtQuick.Controls
import Corvane.Views

// A tile: background, icon, title and the play/pause button that shows while a mouse hovers.
VariableGrid {
    id: root

    property string title
    property string iconKey: "ic_placeholder_radioStation"
    property color tint: SkinValues.tileBackground
    property bool playable: true

    width: GridView.view ? GridView.view.cellWidth : SkinValues.tileSize
    height: GridView.view ? GridView.view.cellHeight : SkinValues.tileSize

    Rectangle {
        id: face
        objectName: "tileFace"
        anchors.fill: parent
        anchors.margins: SkinValues.tileDesktopMargin
        radius: SkinValues.radius
        color: root.tint

        Icon {
            anchors.centerIn: parent
            width: SkinValues.iconLarge
            height: width
            iconKey: root.iconKey
            color: SkinValues.foreground
        }
        // Text, not Label: the colour and size come from the skin, and the compiler types a
        // Text's bindings, which a style-dependent control leaves to the script engine.
        Text {
            objectName: "tileTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: SkinValues.spacing
            text: root.title
            elide: Text.ElideRight
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
        }
        Button {
            objectName: "playPauseButton"
            visible: false
            // Flat: a raised Material button draws its shadow through a layer, which every tile
            // would make at creation although the button shows only under the mouse.
            flat: true
            enabled: root.playable
            anchors.centerIn: parent
            text: qsTr("Play")
            display: AbstractButton.IconOnly
            Accessible.name: qsTr("Play or pause %1").arg(root.title)
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: SkinValues.stateChange } }
        }
    }
}
