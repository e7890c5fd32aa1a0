import QtQuick
import QtQuick.Controls
import Corvane.Views

// The now-playing bar: the cover (or the video, which the playback module draws into
// "videoContainer"), the playing item's name, its "Artist - Title", the player's status and the
// transport buttons, filled from the footer unit of the playback states. A tap on the bar opens
// the playing item; the buttons go through the footer's media command.
Button {
    id: root

    // The playback states (footerUnit, isFooterVisible), the player and the media command.
    property QtObject states: null
    property QtObject player: null
    property QtObject mediaCommands: null
    readonly property QtObject unit: states ? states.footerUnit : null
    readonly property int playerState: player ? player.currentPlaybackState : 200
    // Once shown, the bar keeps its details.
    property bool detailsMade: false

    onVisibleChanged: if (visible) detailsMade = true

    height: 86
    padding: 8
    flat: true

    function command(name) {
        if (mediaCommands && mediaCommands.CanExecute(name))
            mediaCommands.Execute(name)
    }

    background: Rectangle { color: Skin.colors["Color_Surface"] }

    contentItem: Item {
        id: rootGrid
        objectName: "RootGrid"

        Item {
            id: coverImagePanel
            objectName: "coverImagePanel"
            width: 70
            height: 70
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter

            Image {
                objectName: "footerCover"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                source: root.unit ? root.unit.coverMain : ""
            }
            Item {
                id: videoContainer
                objectName: "videoContainer"
                anchors.fill: parent
            }
        }

        // The texts, the status and the buttons: made when the bar first shows (nothing plays
        // at start); the cover and the video area stay for the playback module.
        Loader {
            id: details
            objectName: "footerDetails"
            anchors.left: coverImagePanel.right
            anchors.leftMargin: SkinValues.spacing
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            active: root.visible || root.detailsMade
            Component.onCompleted: setSource("NowPlayingDetails.qml", { bar: root })
        }
    }
}
