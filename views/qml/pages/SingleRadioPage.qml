import QtQuick
import QtQuick.Controls
import Corvane.Views

// One station: the toolbar, then the cover beside or above the texts and the buttons.
SingleRadioPageBase {
    id: singleRadioPage
    objectName: "singleRadioPage"

    readonly property var header: viewModel && viewModel.playbackController && viewModel.playbackController.states
                                  ? viewModel.playbackController.states.headerUnit : null
    property bool landscape: false
    // Connecting, buffering or playing.
    readonly property bool playing: header ? header.playerStateIndex >= 201 && header.playerStateIndex <= 203 : false
    // Waiting for a song boundary or recording, cut or continuous.
    readonly property bool recording: header ? header.recorderStateIndex >= 303 && header.recorderStateIndex <= 306
                                             : false

    // The song's age in whole minutes. The age ticks each second; shown in seconds it would
    // make the whole window draw again every second while the app idles on this page. The
    // text follows the minutes, so it changes, and the window draws, once a minute.
    readonly property int songAgeMinutes: header ? Math.floor(Math.max(0, header.remainingTime) / 60) : 0

    Rectangle {
        id: panelToolbarBackgroundAndControls
        objectName: "panelToolbarBackgroundAndControls"
        width: parent.width
        height: singleRadioPage.toolbarHeight
        color: Skin.colors["Color_Surface"]

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: SkinValues.spacing / 2
            spacing: SkinValues.spacing / 2
            IconToolButton {
                objectName: "backButton"
                visible: !singleRadioPage.searchExpanded
                iconKey: "ic_back"
                text: qsTr("Back")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.backButton_Click()
            }
            IconToolButton {
                objectName: "homeButton"
                visible: !singleRadioPage.searchExpanded
                iconKey: "ic_tab_home"
                text: qsTr("Home")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.homeButton_Click()
            }
            Text {
                objectName: "titleGrid"
                visible: !singleRadioPage.searchExpanded
                anchors.verticalCenter: parent.verticalCenter
                text: singleRadioPage.header ? singleRadioPage.header.unitDetail1 : ""
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * 1.3
                font.bold: true
            }
            TextField {
                objectName: "searchTextBox"
                visible: singleRadioPage.searchExpanded
                width: singleRadioPage.viewModel ? singleRadioPage.viewModel.sizeController.searchMaxWidth : 200
                placeholderText: qsTr("Search stations")
                onTextChanged: singleRadioPage.searchTextBox_TextChanged(text)
            }
            IconToolButton {
                objectName: "searchButton"
                visible: !singleRadioPage.searchExpanded
                iconKey: "ic_search"
                text: qsTr("Search")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.searchButton_Click()
            }
            IconToolButton {
                objectName: "closeButton"
                visible: singleRadioPage.searchExpanded
                iconKey: "ic_close"
                text: qsTr("Close search")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.closeButton_Click()
            }
            IconToolButton {
                id: favButton
                objectName: "favButton"
                iconKey: "ic_favorite"
                text: qsTr("Favour")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.favButton_Click()
            }
        }
    }

    Item {
        id: content
        objectName: "mainGrid"
        anchors.fill: parent
        anchors.topMargin: panelToolbarBackgroundAndControls.height
        anchors.margins: 4

        Rectangle {
            id: cover
            objectName: "coverGrid"
            width: singleRadioPage.CoverWidth
            height: singleRadioPage.CoverHeight
            radius: SkinValues.radius
            color: Skin.colors["Color_Surface"]
            clip: true
            Image {
                objectName: "coverImage"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: singleRadioPage.header && singleRadioPage.header.coverMain ? singleRadioPage.header.coverMain : ""
            }
        }

        Rectangle {
            id: semiTransparentShade
            objectName: "semiTransparentShade"
            x: singleRadioPage.landscape ? cover.width + SkinValues.spacing : 0
            y: singleRadioPage.landscape ? 0 : cover.height + SkinValues.spacing
            width: texts.width + 2 * SkinValues.spacing
            height: texts.height + 2 * SkinValues.spacing
            radius: SkinValues.radius
            color: "#66000000"
            Column {
                id: texts
                x: SkinValues.spacing
                y: SkinValues.spacing
                spacing: SkinValues.spacing / 2
                Text {
                    objectName: "stationName"
                    text: singleRadioPage.header ? singleRadioPage.header.unitDetail1 : ""
                    color: "white"
                    font.pixelSize: SkinValues.fontBody * 1.4
                    font.bold: true
                }
                Text {
                    objectName: "currentTitle"
                    text: singleRadioPage.header ? singleRadioPage.header.unitDetail3 : ""
                    color: "white"
                    font.pixelSize: SkinValues.fontBody
                }
                Text {
                    objectName: "stationGenres"
                    text: singleRadioPage.header ? singleRadioPage.header.unitDetail2 : ""
                    color: "white"
                    font.pixelSize: SkinValues.fontBody * 0.9
                }
                Row {
                    spacing: SkinValues.spacing
                    Rectangle {
                        objectName: "streamChip"
                        visible: singleRadioPage.streamChip.length > 0
                        width: chipText.implicitWidth + SkinValues.spacing
                        height: chipText.implicitHeight + 4
                        radius: height / 2
                        color: "#33ffffff"
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: singleRadioPage.streamChip
                            color: "white"
                            font.pixelSize: SkinValues.fontSmall
                        }
                    }
                    Image {
                        objectName: "stationFlag"
                        visible: status === Image.Ready
                        height: chipText.implicitHeight
                        fillMode: Image.PreserveAspectFit
                        source: singleRadioPage.stationFlag
                    }
                    Text {
                        objectName: "songAge"
                        visible: singleRadioPage.header && !singleRadioPage.header.isClear
                        text: singleRadioPage.header ? qsTr("%1 min").arg(singleRadioPage.songAgeMinutes) : ""
                        color: "white"
                        font.pixelSize: SkinValues.fontSmall
                    }
                    Text {
                        objectName: "recordMark"
                        visible: singleRadioPage.recording
                        text: qsTr("● Recording")
                        color: "#ff5252"
                        font.pixelSize: SkinValues.fontSmall
                        font.bold: true
                    }
                }
                HeaderPlaybackStatusControll {
                    objectName: "headerPlaybackStatus"
                    playerState: singleRadioPage.header ? singleRadioPage.header.playerStateIndex : 200
                }
                Row {
                    spacing: SkinValues.spacing
                    RoundButton {
                        objectName: "previousButton"
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: singleRadioPage.header ? singleRadioPage.header.isPreviousEnabled : false
                        text: qsTr("Previous station")
                        contentItem: Text {
                            text: "‹‹"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: "white"
                            font.pixelSize: SkinValues.fontBody * 1.4
                            font.bold: true
                        }
                        onClicked: singleRadioPage.previousButton_Click()
                    }
                    RoundButton {
                        objectName: "playPauseButton"
                        width: 64
                        height: 64
                        text: singleRadioPage.playing ? qsTr("Pause") : qsTr("Play")
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                width: 32
                                height: 32
                                iconKey: singleRadioPage.playing ? "ic_pause" : "ic_play"
                                color: "#222222"
                            }
                        }
                        onClicked: singleRadioPage.playPauseButton_Click()
                    }
                    RoundButton {
                        objectName: "nextButton"
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: singleRadioPage.header ? singleRadioPage.header.isNextEnabled : false
                        text: qsTr("Next station")
                        contentItem: Text {
                            text: "››"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: "white"
                            font.pixelSize: SkinValues.fontBody * 1.4
                            font.bold: true
                        }
                        onClicked: singleRadioPage.nextButton_Click()
                    }
                }
                Row {
                    spacing: SkinValues.spacing
                    Button {
                        id: recordButton
                        objectName: "recordButton"
                        text: singleRadioPage.recording ? qsTr("Stop recording") : qsTr("Record")
                        onClicked: if (singleRadioPage.recordButton_Click()) recordMenu.popup(recordButton)
                        Menu {
                            id: recordMenu
                            objectName: "recordMenu"
                            MenuItem {
                                objectName: "recordContinueButtonForDesktop"
                                text: qsTr("Record continuously")
                                onTriggered: singleRadioPage.recordContinueButton_Click()
                            }
                            MenuItem {
                                objectName: "recordApartButtonForDesktop"
                                text: qsTr("Record as single songs")
                                onTriggered: singleRadioPage.recordApartButton_Click()
                            }
                        }
                    }
                    Button {
                        objectName: "favUnfavButton"
                        text: qsTr("Favour")
                        onClicked: singleRadioPage.favButton_Click()
                    }
                }
            }
        }
    }

    StateGroup {
        objectName: "ToolBarStates"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_0"; PropertyChanges { favButton.visible: false } },
            State { name: "VisualSize_Desktop_ToolBar_548"; PropertyChanges { favButton.visible: true } },
            State { name: "VisualSize_Desktop_ToolBar_720"; PropertyChanges { favButton.visible: true } },
            State { name: "VisualSize_Desktop_ToolBar_900"; PropertyChanges { favButton.visible: true } },
            State { name: "VisualSize_Phone_ToolBar"; PropertyChanges { favButton.visible: false } }
        ]
    }
    StateGroup {
        objectName: "ToolBarSizes"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_Small_Size"; PropertyChanges { singleRadioPage.toolbarHeight: 48 } },
            State { name: "VisualSize_Desktop_ToolBar_Big_Size"; PropertyChanges { singleRadioPage.toolbarHeight: 96 } },
            State { name: "VisualSize_Phone_ToolBar_Small_Size"; PropertyChanges { singleRadioPage.toolbarHeight: 48 } }
        ]
    }
    StateGroup {
        objectName: "ContentStates"
        states: [
            State { name: "VisualSize_Portrait_Big_Desktop_State"; PropertyChanges { singleRadioPage.landscape: false } },
            State { name: "VisualSize_Portrait_Small_Desktop_State"; PropertyChanges { singleRadioPage.landscape: false } },
            State { name: "VisualSize_Landscape_Big_Desktop_State"; PropertyChanges { singleRadioPage.landscape: true } },
            State { name: "VisualSize_Landscape_Small_Desktop_State"; PropertyChanges { singleRadioPage.landscape: true } },
            State { name: "VisualSize_Puny_Desktop_State"; PropertyChanges { singleRadioPage.landscape: true } },
            State { name: "VisualSize_Portrait_Phone_State"; PropertyChanges { singleRadioPage.landscape: false } },
            State { name: "VisualSize_Landscape_Phone_State"; PropertyChanges { singleRadioPage.landscape: true } }
        ]
    }
}
