import QtQuick
import QtQuick.Controls
import Corvane.Views

// The frame of the now-playing bar: the cover (or the video, which the playback module draws
// into "videoContainer"), then the playing item's texts and controls, which the footer model
// fills.
Button {
    id: root

    height: 86
    padding: 8
    flat: true

    background: Rectangle { color: Skin.colors["Color_Surface"] }

    contentItem: Item {
        id: rootGrid
        objectName: "RootGrid"

        Item {
            id: coverImagePanel
            objectName: "coverImagePanel"
            width: 70
            height: 70
            anchors.verticalCenter: parent.verticalCenter

            Item {
                id: videoContainer
                objectName: "videoContainer"
                anchors.fill: parent
            }
        }
    }
}
