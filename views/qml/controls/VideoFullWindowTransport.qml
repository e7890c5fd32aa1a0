import QtQuick
import QtQuick.Controls
import Corvane.Views

// The transport over a video in full window: back to the page, play/pause and the position
// slider with position and duration. It only reports; the page acts.
Rectangle {
    id: transport
    objectName: "fullWindowTransport"

    // The player component: position and duration in ms, its playback state.
    property var player: null
    // While true the thumb stays where the user holds it.
    property bool held: false

    signal backClicked()
    signal playPauseClicked()
    signal sliderPressedChanged(bool pressed)
    signal sliderMoved(double seconds)

    height: row.implicitHeight + 2 * SkinValues.spacing
    color: Qt.rgba(0, 0, 0, 0.6)

    function clock(ms) {
        const total = Math.max(0, Math.floor(ms / 1000))
        const minutes = Math.floor(total / 60)
        const seconds = total % 60
        return minutes + ":" + (seconds < 10 ? "0" : "") + seconds
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: SkinValues.spacing
        width: parent.width - 2 * SkinValues.spacing
        spacing: SkinValues.spacing
        ToolButton {
            id: backButton
            objectName: "fullWindowBackButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Back to the page")
            contentItem: Text {
                text: backButton.text
                color: "white"
                font.pixelSize: SkinValues.fontBody
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: transport.backClicked()
        }
        ToolButton {
            id: playPauseButton
            objectName: "fullWindowPlayPauseButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Play or pause")
            contentItem: Icon {
                iconKey: transport.player && transport.player.currentPlaybackState === 203 ? "ic_pause" : "ic_play"
                color: "white"
            }
            onClicked: transport.playPauseClicked()
        }
        Text {
            id: position
            objectName: "fullWindowPosition"
            anchors.verticalCenter: parent.verticalCenter
            text: transport.clock(transport.player ? transport.player.position : 0)
            color: "white"
            font.pixelSize: SkinValues.fontBody
        }
        Slider {
            id: slider
            objectName: "fullWindowPositionSlider"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - backButton.width - playPauseButton.width - position.width - duration.width
                   - 4 * row.spacing
            from: 0
            to: transport.player ? Math.max(1, transport.player.duration / 1000) : 1
            value: transport.held || !transport.player ? value : transport.player.position / 1000
            onPressedChanged: transport.sliderPressedChanged(pressed)
            onMoved: transport.sliderMoved(value)
        }
        Text {
            id: duration
            objectName: "fullWindowDuration"
            anchors.verticalCenter: parent.verticalCenter
            text: transport.clock(transport.player ? transport.player.duration : 0)
            color: "white"
            font.pixelSize: SkinValues.fontBody
        }
    }
}
