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
    // Two columns of sections on a wide page, one on a narrow one, a tighter one when snapped.
    readonly property string sizeState: sizeStates.state
    property int columns: 1
    property real pagePadding: SkinValues.spacing
    readonly property real sectionWidth: (width - 2 * pagePadding - (columns - 1) * SkinValues.spacing) / columns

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
        objectName: "settingsScrollView"
        anchors.fill: parent
        contentHeight: mainGrid.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Flow {
            id: mainGrid
            objectName: "mainGrid"
            width: settingsScrollView.width
            padding: settingsPage.pagePadding
            spacing: SkinValues.spacing

            Text {
                objectName: "TitleText"
                width: mainGrid.width - 2 * settingsPage.pagePadding
                text: qsTr("Settings")
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * (settingsPage.sizeState === "SnappedState" ? 1.3 : 1.6)
            }

            SettingsSection {
                objectName: "PodcastsPanel"
                width: settingsPage.sectionWidth
                title: qsTr("Podcasts")
                Label {
                    text: qsTr("Language")
                    color: SkinValues.foregroundSecondary
                }
                ComboBox {
                    id: podcastLanguageCombobox
                    objectName: "podcastLanguageCombobox"
                    width: Math.min(parent.width, 320)
                    model: settingsPage.languages
                    currentIndex: settingsPage.languages.indexOf(settingsPage.SelectedPodcastLanguage)
                    onCurrentIndexChanged: {
                        if (currentIndex < 0)
                            return
                        settingsPage.SelectedPodcastLanguage = settingsPage.languages[currentIndex]
                        settingsPage.PodcastLanguage_SelectionChanged()
                    }
                }
                Label {
                    text: qsTr("Second language")
                    color: SkinValues.foregroundSecondary
                }
                ComboBox {
                    id: podcastSecondaryLanguageCombobox
                    objectName: "podcastSecondaryLanguageCombobox"
                    width: Math.min(parent.width, 320)
                    model: settingsPage.languagesSecondary
                    currentIndex: settingsPage.languagesSecondary.indexOf(settingsPage.SelectedSecondaryPodcastLanguage)
                    onCurrentIndexChanged: {
                        if (currentIndex < 0)
                            return
                        settingsPage.SelectedSecondaryPodcastLanguage = settingsPage.languagesSecondary[currentIndex]
                        settingsPage.PodcastSecondaryLanguage_SelectionChanged()
                    }
                }
            }

            SettingsSection {
                width: settingsPage.sectionWidth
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
                width: settingsPage.sectionWidth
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
                            width: settingsPage.sectionWidth
                            text: modelData[2]
                            color: SkinValues.foreground
                            wrapMode: Text.WrapAnywhere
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
                width: settingsPage.sectionWidth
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
                width: settingsPage.sectionWidth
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
                width: settingsPage.sectionWidth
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

    StateGroup {
        id: sizeStates
        objectName: "SizeStates"
        states: [
            State {
                name: "WideState"
                when: settingsPage.width >= 720
                PropertyChanges { settingsPage.columns: 2; settingsPage.pagePadding: 2 * SkinValues.spacing }
            },
            State {
                name: "NarrowState"
                when: settingsPage.width >= 500 && settingsPage.width < 720
                PropertyChanges { settingsPage.columns: 1; settingsPage.pagePadding: SkinValues.spacing }
            },
            State {
                name: "SnappedState"
                when: settingsPage.width < 500
                PropertyChanges { settingsPage.columns: 1; settingsPage.pagePadding: SkinValues.spacing / 2 }
            }
        ]
    }

    ButtonGroup { id: themeGroup }
    ButtonGroup { id: layoutGroup }
}
