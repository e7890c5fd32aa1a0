import QtQuick
import QtQuick.Controls
import Corvane.Views

// The now-playing bar's texts, status and buttons beside its cover: the playing item's name,
// its "Artist - Title", the player's status, previous/play/next and the volume.
Item {
    id: details

    required property NowPlayingBar bar

    // A column, not a layout: the bar needs no layout module.
    Column {
        anchors.left: parent.left
        anchors.right: controls.left
        anchors.rightMargin: SkinValues.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Label {
            objectName: "footerNameText"
            width: parent.width
            // Room for the record mark before the name while it shows.
            leftPadding: recordMark.recording ? 16 : 0
            text: details.bar.unit ? details.bar.unit.unitDetail1 : ""
            elide: Text.ElideRight
            font.bold: true
            color: SkinValues.foreground

            // Red while the playing station records; dimmed while it waits for the first
            // song boundary.
            Rectangle {
                objectName: "footerRecordMark"
                visible: recordMark.recording
                opacity: recordMark.waiting ? 0.5 : 1
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: "#FFD32F2F"
                Accessible.name: recordMark.waiting ? qsTr("Waiting to record") : qsTr("Recording")

                FooterRecordMark {
                    id: recordMark
                    objectName: "footerRecordState"
                    unit: details.bar.unit
                }
            }
        }
        Label {
            objectName: "footerSongText"
            width: parent.width
            text: details.bar.unit ? details.bar.unit.unitDetail3 : ""
            elide: Text.ElideRight
            color: SkinValues.foregroundSecondary
        }
        FooterPlaybackStatusControl {
            objectName: "footerPlaybackStatusControl"
            playerState: details.bar.playerState
        }
    }

    Row {
        id: controls
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: SkinValues.spacing

        IconToolButton {
            objectName: "footerPreviousButton"
            iconKey: "ic_skipBackward"
            text: qsTr("Previous")
            display: AbstractButton.IconOnly
            enabled: details.bar.unit ? details.bar.unit.isPreviousEnabled : false
            onClicked: details.bar.command("Previous")
        }
        ToolButton {
            objectName: "footerPlayPauseButton"
            enabled: details.bar.unit ? details.bar.unit.isCentralEnabled : false
            onClicked: details.bar.command("PlayPause")
            Icon {
                anchors.centerIn: parent
                // Connecting, buffering and playing show pause; stopped and paused show play.
                iconKey: details.bar.playerState >= 201 && details.bar.playerState <= 203 ? "ic_pause" : "ic_play"
            }
        }
        IconToolButton {
            objectName: "footerNextButton"
            iconKey: "ic_skipForward"
            text: qsTr("Next")
            display: AbstractButton.IconOnly
            enabled: details.bar.unit ? details.bar.unit.isNextEnabled : false
            onClicked: details.bar.command("Next")
        }
        Slider {
            objectName: "footerVolumeSlider"
            // A narrow bar keeps its room for the name; the system's volume stays.
            visible: details.bar.width >= 548
            width: 96
            anchors.verticalCenter: parent.verticalCenter
            from: 0
            to: 100
            enabled: details.bar.player !== null
            value: details.bar.player ? details.bar.player.volume : 100
            onMoved: if (details.bar.player) details.bar.player.volume = value
        }
    }
}
