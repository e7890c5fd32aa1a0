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

        // A column, not a layout: the first window then needs no layout module.
        Column {
            anchors.left: coverImagePanel.right
            anchors.leftMargin: SkinValues.spacing
            anchors.right: controls.left
            anchors.rightMargin: SkinValues.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                objectName: "footerNameText"
                width: parent.width
                // Room for the record mark before the name while it shows.
                leftPadding: recordMark.recording ? 16 : 0
                text: root.unit ? root.unit.unitDetail1 : ""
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
                        unit: root.unit
                    }
                }
            }
            Label {
                objectName: "footerSongText"
                width: parent.width
                text: root.unit ? root.unit.unitDetail3 : ""
                elide: Text.ElideRight
                color: SkinValues.foregroundSecondary
            }
            FooterPlaybackStatusControl {
                objectName: "footerPlaybackStatusControl"
                playerState: root.playerState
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
                enabled: root.unit ? root.unit.isPreviousEnabled : false
                onClicked: root.command("Previous")
            }
            ToolButton {
                objectName: "footerPlayPauseButton"
                enabled: root.unit ? root.unit.isCentralEnabled : false
                onClicked: root.command("PlayPause")
                Icon {
                    anchors.centerIn: parent
                    // Connecting, buffering and playing show pause; stopped and paused show play.
                    iconKey: root.playerState >= 201 && root.playerState <= 203 ? "ic_pause" : "ic_play"
                }
            }
            IconToolButton {
                objectName: "footerNextButton"
                iconKey: "ic_skipForward"
                text: qsTr("Next")
                display: AbstractButton.IconOnly
                enabled: root.unit ? root.unit.isNextEnabled : false
                onClicked: root.command("Next")
            }
            Slider {
                objectName: "footerVolumeSlider"
                // A narrow bar keeps its room for the name; the system's volume stays.
                visible: root.width >= 548
                width: 96
                anchors.verticalCenter: parent.verticalCenter
                from: 0
                to: 100
                enabled: root.player !== null
                value: root.player ? root.player.volume : 100
                onMoved: if (root.player) root.player.volume = value
            }
        }
    }
}
