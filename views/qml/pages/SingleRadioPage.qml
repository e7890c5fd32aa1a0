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
            ToolButton {
                objectName: "backButton"
                visible: !singleRadioPage.searchExpanded
                icon.name: "go-previous"
                text: qsTr("Back")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.backButton_Click()
            }
            ToolButton {
                objectName: "homeButton"
                visible: !singleRadioPage.searchExpanded
                icon.name: "go-home"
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
            ToolButton {
                objectName: "searchButton"
                visible: !singleRadioPage.searchExpanded
                icon.name: "edit-find"
                text: qsTr("Search")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.searchButton_Click()
            }
            ToolButton {
                objectName: "closeButton"
                visible: singleRadioPage.searchExpanded
                icon.name: "window-close"
                text: qsTr("Close search")
                display: AbstractButton.IconOnly
                onClicked: singleRadioPage.closeButton_Click()
            }
            ToolButton {
                id: favButton
                objectName: "favButton"
                icon.name: "emblem-favorite"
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
                    text: singleRadioPage.header ? singleRadioPage.header.unitDetail2 : ""
                    color: "white"
                    font.pixelSize: SkinValues.fontBody
                }
                Text {
                    objectName: "stationGenres"
                    text: singleRadioPage.header ? singleRadioPage.header.unitDetail3 : ""
                    color: "white"
                    font.pixelSize: SkinValues.fontBody * 0.9
                }
                Row {
                    spacing: SkinValues.spacing
                    Button {
                        id: recordButton
                        objectName: "recordButton"
                        text: qsTr("Record")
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
