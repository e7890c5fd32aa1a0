import QtQuick
import QtQuick.Controls
import Corvane.Views

// A small playback status: a progress ring while the player connects or buffers and a text
// that names the state. Stopped (and any unknown state) shows nothing.
Item {
    id: root

    // The player's state as its number (stopped 200 … paused 204).
    property int playerState: 200
    property real ringSize: SkinValues.icon
    property real fontSize: SkinValues.fontSmall
    readonly property string stateName: triggeredStates.state

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(ringSize, statusTextBlock.implicitHeight)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: SkinValues.spacing

        ProgressRing {
            id: progressRing
            objectName: "progressRing"
            width: root.ringSize
            height: root.ringSize
            visible: false
            running: visible
        }
        Text {
            id: statusTextBlock
            objectName: "statusTextBlock"
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            color: SkinValues.foregroundSecondary
            font.pixelSize: root.fontSize
        }
    }

    PlaybackStateDataTrigger { id: stoppedTrigger; dataValue: root.playerState; triggerValue: 200 }
    PlaybackStateDataTrigger { id: connectingTrigger; dataValue: root.playerState; triggerValue: 201 }
    PlaybackStateDataTrigger { id: bufferingTrigger; dataValue: root.playerState; triggerValue: 202 }
    PlaybackStateDataTrigger { id: playingTrigger; dataValue: root.playerState; triggerValue: 203 }
    PlaybackStateDataTrigger { id: pausedTrigger; dataValue: root.playerState; triggerValue: 204 }

    StateGroup {
        id: triggeredStates
        objectName: "TriggeredStates"
        states: [
            State {
                name: "HidenState"
                when: stoppedTrigger.active
            },
            State {
                name: "ConnectingState"
                when: connectingTrigger.active
                PropertyChanges { target: progressRing; visible: true }
                PropertyChanges { target: statusTextBlock; visible: true; text: qsTr("Connecting…") }
            },
            State {
                name: "BufferingState"
                when: bufferingTrigger.active
                PropertyChanges { target: progressRing; visible: true }
                PropertyChanges { target: statusTextBlock; visible: true; text: qsTr("Buffering…") }
            },
            State {
                name: "PlayingState"
                when: playingTrigger.active
                PropertyChanges { target: statusTextBlock; visible: true; text: qsTr("Playing") }
            },
            State {
                name: "PausedState"
                when: pausedTrigger.active
                PropertyChanges { target: statusTextBlock; visible: true; text: qsTr("Paused") }
            }
        ]
    }
}
