import QtQuick
import QtQuick.Controls
import Corvane.Views

// The recordings page: what is being recorded or downloaded now, the recorded songs and
// continuous recordings, the downloaded episodes; a notice while all three are empty.
RecordPageBase {
    id: recordPage
    objectName: "recordPage"

    readonly property var record: recordPage.recordNavigation

    Flickable {
        id: recordScrollView
        objectName: "recordScrollView"
        anchors.fill: parent
        contentHeight: mainGrid.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: mainGrid
            objectName: "mainGrid"
            width: recordScrollView.width
            padding: SkinValues.spacing
            spacing: SkinValues.spacing

            Text {
                id: emptyRecordingtextBlock
                objectName: "emptyRecordingtextBlock"
                visible: recordPage.record ? !recordPage.record.atLeastOneItemExist : false
                width: parent.width - 2 * SkinValues.spacing
                wrapMode: Text.WordWrap
                text: qsTr("Nothing recorded or downloaded yet. Record a station or download an episode and it will appear here.")
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody
            }

            Column {
                id: groupsPartStackPanel
                objectName: "groupsPartStackPanel"
                width: parent.width - 2 * SkinValues.spacing
                spacing: SkinValues.spacing

                RecordBlock {
                    id: recordingBlock
                    objectName: "recording"
                    listName: "itemsListView"
                    width: parent.width
                    title: qsTr("Recording and downloading now")
                    parameters: recordPage.record ? recordPage.record.ongoingRecordingViewer.blockParameters : null
                    model: recordPage.record ? recordPage.record.ongoingRecordingViewer.broadcastPageState.listItems : null
                    delegate: RecordListRow {
                        required property var model
                        page: recordPage
                        title: model.text
                        iconKey: "ic_tab_recordings"
                    }
                }

                RecordBlock {
                    id: recordedBlock
                    objectName: "recorded"
                    listName: "recordedFilesListBox"
                    width: parent.width
                    title: qsTr("Recorded")
                    parameters: recordPage.record ? recordPage.record.recordedViewer.blockParameters : null
                    model: recordPage.record ? recordPage.record.recordedViewer.mixedFilesList : null
                    delegate: RecordListRow {
                        required property int index
                        required property string displayName
                        required property string fileLength
                        page: recordPage
                        local: true
                        title: displayName
                        detail: fileLength
                        highlighted: ListView.isCurrentItem
                        onSelected: {
                            ListView.view.currentIndex = index
                            recordPage.localFilesItemsView_SelectionChanged(record)
                        }
                    }
                    Button {
                        id: showMoreCutFiles
                        objectName: "showMoreCutFiles"
                        text: qsTr("Songs folder")
                        onClicked: recordPage.showMoreCutFiles_Click()
                    }
                    Button {
                        id: showMoreStreamFiles
                        objectName: "showMoreStreamFiles"
                        text: qsTr("Recordings folder")
                        onClicked: recordPage.showMoreStreamFiles_Click()
                    }
                }

                RecordBlock {
                    id: downloadedBlock
                    objectName: "downloadedEpisodes"
                    listName: "downloadedEpisodesListBox"
                    width: parent.width
                    title: qsTr("Downloaded episodes")
                    parameters: recordPage.record ? recordPage.record.downloadedViewer.blockParameters : null
                    model: recordPage.record ? recordPage.record.downloadedViewer.downloadedFilesList : null
                    delegate: RecordListRow {
                        required property int index
                        required property string displayName
                        required property string fileLength
                        page: recordPage
                        local: true
                        title: displayName
                        detail: fileLength
                        highlighted: ListView.isCurrentItem
                        onSelected: {
                            ListView.view.currentIndex = index
                            recordPage.localFilesItemsView_SelectionChanged(record)
                        }
                    }
                    Button {
                        id: showMoreDownloadedFiles
                        objectName: "showMoreDownloadedFiles"
                        text: qsTr("Episodes folder")
                        onClicked: recordPage.showMoreDownloadedFiles_Click()
                    }
                }
            }
        }
    }
}
