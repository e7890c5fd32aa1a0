import QtQuick
import QtQuick.Controls
import Corvane.Views

// One of the user's own files: the toolbar, then the cover (or the video) beside or above the
// texts, the position slider and the playback buttons.
SingleLocalPageBase {
    id: singleLocalPage
    objectName: "singleLocalPage"

    readonly property var playback: viewModel ? viewModel.playbackController : null
    readonly property var header: playback && playback.states ? playback.states.headerUnit : null
    readonly property var player: playback ? playback.player : null
    readonly property bool headerPlays: playback && playback.states ? playback.states.isHeaderContainsPlayingUnits : false
    property bool landscape: false

    // A flat button whose label follows the skin's text colours.
    component TextToolButton: ToolButton {
        id: textButton
        contentItem: Text {
            text: textButton.text
            color: textButton.enabled ? SkinValues.foreground : SkinValues.foregroundSecondary
            opacity: textButton.enabled ? 1 : 0.5
            font.pixelSize: SkinValues.fontBody
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    function timeText(seconds) {
        const whole = Math.max(0, Math.floor(seconds))
        const minutes = Math.floor(whole / 60)
        const rest = whole % 60
        return minutes + ":" + (rest < 10 ? "0" : "") + rest
    }

    Rectangle {
        id: panelToolbarBackgroundAndControls
        objectName: "panelToolbarBackgroundAndControls"
        width: parent.width
        height: singleLocalPage.toolbarHeight
        color: Skin.colors["Color_Surface"]

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: SkinValues.spacing / 2
            spacing: SkinValues.spacing / 2
            TextToolButton {
                objectName: "backButton"
                text: qsTr("Back")
                onClicked: singleLocalPage.backButton_Click()
            }
            ToolButton {
                objectName: "homeButton"
                text: qsTr("Home")
                contentItem: Icon { iconKey: "ic_tab_home" }
                onClicked: singleLocalPage.homeButton_Click()
            }
            Text {
                id: titleGrid
                objectName: "titleGrid"
                anchors.verticalCenter: parent.verticalCenter
                text: singleLocalPage.header ? singleLocalPage.header.unitDetail1 : ""
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * 1.3
                font.bold: true
                elide: Text.ElideRight
                width: Math.max(0, singleLocalPage.width - 3 * SkinValues.iconLarge)
            }
        }
    }

    Item {
        id: contentGrid
        objectName: "contentGrid"
        anchors.fill: parent
        anchors.topMargin: panelToolbarBackgroundAndControls.height + 4
        anchors.margins: 4

        Rectangle {
            id: songImageContainer
            objectName: "songImageContainer"
            width: singleLocalPage.CoverWidth
            height: singleLocalPage.CoverHeight
            radius: SkinValues.radius
            color: Skin.colors["Color_Surface"]
            clip: true
            Image {
                id: songCover
                objectName: "songCover"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                visible: !videoContainer.hasVideo
                source: singleLocalPage.header && singleLocalPage.header.coverMain ? singleLocalPage.header.coverMain : ""
            }
            VideoGridContainer {
                id: videoContainer
                objectName: "videoContainer"
                anchors.fill: parent
                visible: hasVideo
            }
        }

        Column {
            id: panelForControls
            objectName: "panelForControls"
            x: singleLocalPage.landscape ? songImageContainer.width + 2 * SkinValues.spacing : 0
            y: singleLocalPage.landscape ? 0 : songImageContainer.height + SkinValues.spacing
            spacing: SkinValues.spacing / 2

            Text {
                objectName: "stationName"
                width: singleLocalPage.SliderWidth
                text: singleLocalPage.header ? singleLocalPage.header.unitDetail1 : ""
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * 1.3
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                objectName: "songArtistAndTitle"
                width: singleLocalPage.SliderWidth
                text: singleLocalPage.header ? singleLocalPage.header.unitDetail2 : ""
                color: SkinValues.foregroundSecondary
                font.pixelSize: SkinValues.fontBody
                elide: Text.ElideRight
            }
            HeaderPlaybackStatusControll {
                objectName: "stateProgressControl"
                playerState: singleLocalPage.headerPlays && singleLocalPage.player
                             ? singleLocalPage.player.currentPlaybackState : 200
            }

            Item {
                id: sliderContainer
                objectName: "sliderContainer"
                width: singleLocalPage.SliderWidth
                height: positionSlider.implicitHeight + playbackPosition.implicitHeight

                Slider {
                    id: positionSlider
                    objectName: "positionSlider"
                    width: parent.width
                    from: 0
                    to: singleLocalPage.headerPlays && singleLocalPage.player
                        ? Math.max(1, singleLocalPage.player.duration / 1000) : 1
                    value: singleLocalPage.headerPlays && singleLocalPage.player
                           ? singleLocalPage.player.position / 1000 : 0
                    enabled: singleLocalPage.headerPlays
                    onPressedChanged: {
                        if (pressed) {
                            singleLocalPage.positionSlider_ManipulationStarted()
                        } else {
                            singleLocalPage.positionSlider_Tapped(value)
                            singleLocalPage.positionSlider_ManipulationCompleted()
                        }
                    }
                    onMoved: singleLocalPage.positionSlider_ValueChanged(value)
                }
                Text {
                    id: playbackPosition
                    objectName: "playbackPosition"
                    anchors.left: parent.left
                    anchors.top: positionSlider.bottom
                    text: singleLocalPage.timeText(positionSlider.value)
                    color: SkinValues.foregroundSecondary
                    font.pixelSize: SkinValues.fontSmall
                }
                Text {
                    objectName: "playbackDuration"
                    anchors.right: parent.right
                    anchors.top: positionSlider.bottom
                    text: singleLocalPage.timeText(positionSlider.to)
                    color: SkinValues.foregroundSecondary
                    font.pixelSize: SkinValues.fontSmall
                }
            }

            Row {
                id: mediaButtonsContainer
                objectName: "mediaButtonsContainer"
                spacing: SkinValues.spacing
                TextToolButton {
                    objectName: "previousButton"
                    text: qsTr("Previous")
                    enabled: singleLocalPage.header ? singleLocalPage.header.isPreviousEnabled : false
                    onClicked: singleLocalPage.previousButton_Click()
                }
                ToolButton {
                    objectName: "playPauseButton"
                    text: singleLocalPage.headerPlays ? qsTr("Stop") : qsTr("Play")
                    contentItem: Icon {
                        iconKey: singleLocalPage.headerPlays ? "ic_pause" : "ic_play"
                        color: Skin.colors["Color_Accent"]
                    }
                    onClicked: singleLocalPage.playPauseButton_Click()
                }
                TextToolButton {
                    objectName: "nextButton"
                    text: qsTr("Next")
                    enabled: singleLocalPage.header ? singleLocalPage.header.isNextEnabled : false
                    onClicked: singleLocalPage.nextButton_Click()
                }
                TextToolButton {
                    objectName: "fullWindow"
                    text: qsTr("Full window")
                    visible: videoContainer.hasVideo
                    onClicked: singleLocalPage.fullWindow_Click()
                }
            }
        }
    }

    StateGroup {
        objectName: "ToolBarStates"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_0" },
            State { name: "VisualSize_Desktop_ToolBar_548" },
            State { name: "VisualSize_Desktop_ToolBar_720" },
            State { name: "VisualSize_Desktop_ToolBar_900" },
            State { name: "VisualSize_Phone_ToolBar" }
        ]
    }
    StateGroup {
        objectName: "ToolBarSizes"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_Small_Size"; PropertyChanges { singleLocalPage.toolbarHeight: 48 } },
            State { name: "VisualSize_Desktop_ToolBar_Big_Size"; PropertyChanges { singleLocalPage.toolbarHeight: 96 } },
            State { name: "VisualSize_Phone_ToolBar_Small_Size"; PropertyChanges { singleLocalPage.toolbarHeight: 48 } }
        ]
    }
    StateGroup {
        objectName: "ContentStates"
        states: [
            State { name: "VisualSize_Portrait_Big_Desktop_State"; PropertyChanges { singleLocalPage.landscape: false } },
            State { name: "VisualSize_Portrait_Small_Desktop_State"; PropertyChanges { singleLocalPage.landscape: false } },
            State { name: "VisualSize_Landscape_Big_Desktop_State"; PropertyChanges { singleLocalPage.landscape: true } },
            State { name: "VisualSize_Landscape_Small_Desktop_State"; PropertyChanges { singleLocalPage.landscape: true } },
            State { name: "VisualSize_Puny_Desktop_State"; PropertyChanges { singleLocalPage.landscape: true } },
            State { name: "VisualSize_Portrait_Phone_State"; PropertyChanges { singleLocalPage.landscape: false } },
            State { name: "VisualSize_Landscape_Phone_State"; PropertyChanges { singleLocalPage.landscape: true } }
        ]
    }
}
