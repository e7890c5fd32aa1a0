import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Corvane.Views

// The settings in one scrolling page of grouped sections.
SettingsPageBase {
    id: settingsPage
    objectName: "settingsPage"

    // The folder row whose Change button opened the dialog.
    property string pickingLocation: ""

    function pickFolder(location) {
        settingsPage.pickingLocation = location
        folderDialog.open()
    }

    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        onAccepted: settingsPage.LocationChange_Picked(settingsPage.pickingLocation, selectedFolder)
    }

    Flickable {
        id: settingsScrollView
        anchors.fill: parent
        contentHeight: mainGrid.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: mainGrid
            objectName: "mainGrid"
            width: settingsScrollView.width
            padding: SkinValues.spacing
            spacing: SkinValues.spacing

            Text {
                objectName: "TitleText"
                text: qsTr("Settings")
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * 1.6
            }

            SettingsSection {
                title: qsTr("Recordings")
                Switch {
                    id: toggleFilterShortRecordings
                    objectName: "toggleFilterShortRecordings"
                    text: qsTr("Delete recorded songs shorter than")
                    checked: settingsPage.filterInUse
                    onToggled: settingsPage.filtershortRecordings_Toggled(checked)
                }
                Row {
                    spacing: SkinValues.spacing
                    TextField {
                        id: filterShortRecordingsLength
                        objectName: "filterShortRecordingsLength"
                        width: 100
                        enabled: settingsPage.filterInUse
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Component.onCompleted: text = settingsPage.minimumLength
                        Keys.onReleased: {
                            if (!settingsPage.filterShortRecordingsLength_KeyUp(text))
                                text = ""
                        }
                        Connections {
                            target: settingsPage
                            function onFilterChanged() { filterShortRecordingsLength.text = settingsPage.minimumLength }
                        }
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("seconds")
                        color: SkinValues.foreground
                    }
                }
            }

            SettingsSection {
                title: qsTr("Folders")
                Repeater {
                    model: [["LocationRecordedTracks", qsTr("Recorded songs"), settingsPage.locationRecordedTracks],
                            ["LocationContinuousRecordings", qsTr("Continuous recordings"),
                             settingsPage.locationContinuousRecordings],
                            ["LocationPodcasts", qsTr("Downloaded episodes"), settingsPage.locationPodcasts]]
                    delegate: Column {
                        required property var modelData
                        spacing: SkinValues.spacing / 4
                        Label {
                            text: modelData[1]
                            color: SkinValues.foregroundSecondary
                        }
                        Label {
                            objectName: modelData[0]
                            text: modelData[2]
                            color: SkinValues.foreground
                        }
                        Row {
                            spacing: SkinValues.spacing
                            Button {
                                objectName: modelData[0] + "Change"
                                flat: true
                                text: qsTr("Change")
                                onClicked: settingsPage.pickFolder(modelData[0])
                            }
                            Button {
                                objectName: modelData[0] + "Reset"
                                flat: true
                                text: qsTr("Reset")
                                onClicked: settingsPage.LocationReset_Click(modelData[0])
                            }
                        }
                    }
                }
            }

            SettingsSection {
                title: qsTr("Theme")
                Repeater {
                    model: [["lightRadioButton", "Light", qsTr("Light")], ["darkRadioButton", "Dark", qsTr("Dark")],
                            ["tessaroRadioButton", "Tessaro", qsTr("Tessaro")]]
                    delegate: RadioButton {
                        required property var modelData
                        objectName: modelData[0]
                        text: modelData[2]
                        ButtonGroup.group: themeGroup
                        checked: settingsPage.checkedTheme === modelData[1]
                        onToggled: if (checked) settingsPage.modeRadioButton_Checked(modelData[1])
                    }
                }
                Text {
                    objectName: "modeTextBlock"
                    text: settingsPage.modeText
                    visible: text.length > 0
                    color: SkinValues.foreground
                }
            }

            SettingsSection {
                title: qsTr("Layout")
                Repeater {
                    model: [["spacedTilesRadioButton", "SpacedTiles", qsTr("Tiles")],
                            ["listRadioButton", "List", qsTr("List")]]
                    delegate: RadioButton {
                        required property var modelData
                        readonly property string tag: modelData[1]
                        objectName: modelData[0]
                        text: modelData[2]
                        ButtonGroup.group: layoutGroup
                        checked: settingsPage.checkedLayout === tag
                        onToggled: if (checked) settingsPage.layoutRadioButton_Checked(tag)
                    }
                }
            }

            SettingsSection {
                objectName: "AboutPanel"
                title: qsTr("About")
                Text {
                    objectName: "aboutText"
                    text: qsTr("Corvane, internet radio and podcasts. Version")
                    color: SkinValues.foreground
                    TapHandler { onTapped: settingsPage.Debug_Click() }
                }
                Text {
                    objectName: "versionNumber"
                    text: settingsPage.versionText
                    color: SkinValues.foreground
                }
            }
        }
    }

    ButtonGroup { id: themeGroup }
    ButtonGroup { id: layoutGroup }
}
