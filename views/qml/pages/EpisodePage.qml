import QtQuick
import QtQuick.Controls
import Corvane.Views

// One podcast: the toolbar, then the podcast's cover and texts beside (two columns) or above
// (one column) the selected episode with the player area and the list of episodes.
EpisodePageBase {
    id: episodePage
    objectName: "episodePage"

    readonly property var episodeNavigation: viewModel ? viewModel.navigationController.episodeNavigation : null
    readonly property var pageState: episodeNavigation ? episodeNavigation.episodePageState : null
    readonly property var player: viewModel && viewModel.playbackController ? viewModel.playbackController.player
                                                                            : null
    readonly property var header: viewModel && viewModel.playbackController && viewModel.playbackController.states
                                  ? viewModel.playbackController.states.headerUnit : null
    readonly property var playing: viewModel && viewModel.playbackController && viewModel.playbackController.states
                                   ? viewModel.playbackController.states.playingUnit : null
    readonly property var sizes: viewModel ? viewModel.sizeController : null
    property int toolbarHeight: 48
    property bool twoColumns: false
    property bool listLayout: false

    ListSelectionAdapter { id: listSelection; view: itemsListView; scroller: mainScrollView }
    ListSelectionAdapter { id: gridSelection; view: itemsGridView; scroller: mainScrollView }
    Component.onCompleted: episodePage.setEpisodeViews(gridSelection, listSelection)

    // The least scrolling of the page that shows the part of its content from top, so high.
    function showInScroller(top, height) {
        if (top < mainScrollView.contentY)
            mainScrollView.contentY = top
        else if (top + height > mainScrollView.contentY + mainScrollView.height)
            mainScrollView.contentY = Math.max(0, top + height - mainScrollView.height)
    }

    function clock(ms) {
        const total = Math.max(0, Math.floor(ms / 1000))
        const minutes = Math.floor(total / 60)
        const seconds = total % 60
        return minutes + ":" + (seconds < 10 ? "0" : "") + seconds
    }

    Rectangle {
        id: panelToolbarBackgroundAndControls
        objectName: "panelToolbarBackgroundAndControls"
        width: parent.width
        height: episodePage.toolbarHeight
        color: Skin.colors["Color_Surface"]

        Row {
            id: panelForControls
            objectName: "panelForControls"
            anchors.verticalCenter: parent.verticalCenter
            x: SkinValues.spacing / 2
            spacing: SkinValues.spacing / 2
            IconToolButton {
                id: backButton
                objectName: "backButton"
                visible: !episodePage.searchExpanded
                iconKey: "ic_back"
                text: qsTr("Back")
                display: AbstractButton.IconOnly
                onClicked: episodePage.backButton_Click()
            }
            IconToolButton {
                id: homeButton
                objectName: "homeButton"
                visible: !episodePage.searchExpanded
                iconKey: "ic_tab_home"
                text: qsTr("Home")
                display: AbstractButton.IconOnly
                onClicked: episodePage.homeButton_Click()
            }
            Item {
                id: titleGrid
                objectName: "titleGrid"
                visible: !episodePage.searchExpanded
                width: episodePage.sizes ? Math.max(120, episodePage.sizes.titleMaxWidth) : 200
                height: 40
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    text: episodePage.podcastName
                    elide: Text.ElideRight
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody * 1.3
                    font.bold: true
                }
            }
            Item {
                id: searchGrid
                objectName: "searchGrid"
                visible: episodePage.searchExpanded
                width: episodePage.sizes ? episodePage.sizes.searchMaxWidth : 200
                height: 40
                TextField {
                    id: searchTextBox
                    objectName: "searchTextBox"
                    anchors.fill: parent
                    placeholderText: qsTr("Search podcasts")
                    onTextChanged: episodePage.searchTextBox_TextChanged(text)
                }
            }
            IconToolButton {
                id: searchButton
                objectName: "searchButton"
                visible: !episodePage.searchExpanded
                iconKey: "ic_search"
                text: qsTr("Search")
                display: AbstractButton.IconOnly
                onClicked: episodePage.searchButton_Click()
            }
            IconToolButton {
                id: closeButton
                objectName: "closeButton"
                visible: episodePage.searchExpanded
                iconKey: "ic_close"
                text: qsTr("Close search")
                display: AbstractButton.IconOnly
                onClicked: episodePage.closeButton_Click()
            }
            IconToolButton {
                id: favButton
                objectName: "favButton"
                iconKey: "ic_favorite"
                text: qsTr("Favour")
                display: AbstractButton.IconOnly
                onClicked: episodePage.favButton_Click()
            }
            ToolButton {
                id: toolbarCommandBar
                objectName: "toolbarCommandBar"
                visible: !episodePage.searchExpanded
                text: "⋯"
                onClicked: overflowMenu.open()
                Menu {
                    id: overflowMenu
                    objectName: "overflowMenu"
                    MenuItem {
                        id: favToolBarButton
                        objectName: "favToolBarButton"
                        text: qsTr("Favour")
                        onTriggered: episodePage.favButton_Click()
                    }
                    MenuSeparator { objectName: "preLayoutSeparator" }
                    MenuItem {
                        id: layoutSpacedTilesToggleButton
                        objectName: "layoutSpacedTilesToggleButton"
                        property string tag: "SpacedTiles"
                        checkable: true
                        text: qsTr("Tiles")
                        Component.onCompleted: episodePage.addLayoutToggle(layoutSpacedTilesToggleButton)
                        onTriggered: episodePage.AppBarToggleButton_Click(layoutSpacedTilesToggleButton)
                    }
                    MenuItem {
                        id: layoutListToggleButton
                        objectName: "layoutListToggleButton"
                        property string tag: "List"
                        checkable: true
                        text: qsTr("List")
                        onCheckedChanged: episodePage.listLayout = checked
                        Component.onCompleted: episodePage.addLayoutToggle(layoutListToggleButton)
                        onTriggered: episodePage.AppBarToggleButton_Click(layoutListToggleButton)
                    }
                }
            }
        }
    }

    Flickable {
        id: mainScrollView
        objectName: "mainScrollView"
        anchors.fill: parent
        anchors.topMargin: panelToolbarBackgroundAndControls.height
        contentHeight: contentGrid.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Flow {
            id: contentGrid
            objectName: "contentGrid"
            width: mainScrollView.width
            padding: SkinValues.spacing
            spacing: SkinValues.spacing

            // The podcast: cover, name, author, count and description.
            Column {
                id: informalAreaGrid
                objectName: "informalAreaGrid"
                width: episodePage.twoColumns ? episodePage.PodcastCoverSize + 2 * SkinValues.spacing
                                              : contentGrid.width - 2 * SkinValues.spacing
                spacing: SkinValues.spacing / 2
                Rectangle {
                    id: podcastImageContainer
                    objectName: "podcastImageContainer"
                    width: episodePage.PodcastCoverSize
                    height: episodePage.PodcastCoverSize
                    radius: SkinValues.radius
                    color: Skin.colors["Color_Surface"]
                    Icon {
                        anchors.centerIn: parent
                        width: 96
                        height: 96
                        iconKey: "ic_placeholder_podcast"
                    }
                }
                Text {
                    id: podcastName
                    objectName: "podcastName"
                    width: parent.width
                    text: episodePage.podcastName
                    wrapMode: Text.WordWrap
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody * 1.2
                    font.bold: true
                }
                Text {
                    id: podcastAuthor
                    objectName: "podcastAuthor"
                    width: parent.width
                    text: episodePage.podcastAuthor
                    elide: Text.ElideRight
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody
                }
                Text {
                    id: episodesCount
                    objectName: "episodesCount"
                    text: qsTr("%1 episodes").arg(episodePage.episodesCount)
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody
                }
                Text {
                    id: podcastDescription
                    objectName: "podcastDescription"
                    width: parent.width
                    text: episodePage.podcastDescription
                    wrapMode: Text.WordWrap
                    maximumLineCount: 6
                    elide: Text.ElideRight
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody
                }
            }

            // The selected episode, the player area and the episodes.
            Column {
                id: episodeAreaGrid
                objectName: "episodeAreaGrid"
                width: episodePage.twoColumns ? contentGrid.width - informalAreaGrid.width - 3 * SkinValues.spacing
                                              : contentGrid.width - 2 * SkinValues.spacing
                spacing: SkinValues.spacing / 2

                Column {
                    id: selectedEpisodeNameAreaGrid
                    objectName: "selectedEpisodeNameAreaGrid"
                    width: parent.width
                    visible: episodePage.uiElements ? episodePage.uiElements.selectedEpisodeNameAreaVisibility : true
                    Text {
                        id: selectedEpisodeName
                        objectName: "selectedEpisodeName"
                        width: parent.width
                        text: episodePage.selectedEpisodeName
                        elide: Text.ElideRight
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody * 1.2
                        font.bold: true
                    }
                    Text {
                        id: selectedEpisodePubDate
                        objectName: "selectedEpisodePubDate"
                        text: episodePage.selectedEpisodePubDate
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                    }
                    Text {
                        id: selectedEpisodeDescription
                        objectName: "selectedEpisodeDescription"
                        width: parent.width
                        text: episodePage.selectedEpisodeDescription
                        wrapMode: Text.WordWrap
                        maximumLineCount: episodePage.uiElements
                                          ? episodePage.uiElements.selectedEpisodeDescriptionMaxLines : 3
                        elide: Text.ElideRight
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                    }
                }

                // The episode that plays, while it is another of this podcast.
                Column {
                    id: playedEpisodeNameAreaGrid
                    objectName: "playedEpisodeNameAreaGrid"
                    width: parent.width
                    visible: episodePage.uiElements ? episodePage.uiElements.playedEpisodeNameAreaVisibility : false
                    Text {
                        id: playedEpisodeName
                        objectName: "playedEpisodeName"
                        width: parent.width
                        text: episodePage.playing ? episodePage.playing.unitDetail3 : ""
                        elide: Text.ElideRight
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                        font.bold: true
                        TapHandler { onTapped: episodePage.playedEpisodeArea_Tapped() }
                    }
                    Text {
                        id: playedEpisodePubDate
                        objectName: "playedEpisodePubDate"
                        text: episodePage.playing ? episodePage.playing.unitDetail2 : ""
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                        visible: episodePage.uiElements ? episodePage.uiElements.playedEpisodePubDateVisibility : true
                        TapHandler { onTapped: episodePage.playedEpisodeArea_Tapped() }
                    }
                }

                // The episode's video while it plays here; in full window the area moves to
                // the layer over the whole window.
                Rectangle {
                    id: videoFrame
                    objectName: "videoFrame"
                    width: episodePage.VideoElementWidth
                    height: episodePage.VideoElementHeight
                    color: "black"
                    visible: videoContainer.hasVideo
                    VideoGridContainer {
                        id: videoContainer
                        objectName: "videoContainer"
                        parent: videoContainer.fullWindow ? fullWindowLayer : videoFrame
                        anchors.fill: parent
                    }
                }

                Row {
                    id: progressBarAreaGrid
                    objectName: "progressBarAreaGrid"
                    width: parent.width
                    spacing: SkinValues.spacing / 2
                    Text {
                        id: playbackPosition
                        objectName: "playbackPosition"
                        anchors.verticalCenter: parent.verticalCenter
                        text: episodePage.clock(episodePage.player ? episodePage.player.position : 0)
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                    }
                    Slider {
                        id: positionSlider
                        objectName: "positionSlider"
                        width: parent.width - playbackPosition.width - playbackDuration.width - SkinValues.spacing
                        from: 0
                        to: episodePage.player ? Math.max(1, episodePage.player.duration / 1000) : 1
                        // The position updates move the thumb only while nobody holds it.
                        value: episodePage.isManipulationStarted || !episodePage.player
                               ? value : episodePage.player.position / 1000
                        onPressedChanged: episodePage.positionSlider_PressedChanged(pressed)
                        onMoved: episodePage.positionSlider_Moved(value)
                    }
                    Text {
                        id: playbackDuration
                        objectName: "playbackDuration"
                        anchors.verticalCenter: parent.verticalCenter
                        text: episodePage.clock(episodePage.player ? episodePage.player.duration : 0)
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                    }
                }

                Item {
                    width: parent.width
                    height: mediaButtonsContainer.height
                    Row {
                        id: mediaButtonsContainer
                        objectName: "mediaButtonsContainer"
                        spacing: SkinValues.spacing / 2
                        IconToolButton {
                            objectName: "previousButton"
                            iconKey: "ic_skipBackward"
                            text: qsTr("Previous")
                            display: AbstractButton.TextBesideIcon
                            enabled: episodePage.header ? episodePage.header.isPreviousEnabled : false
                            onClicked: episodePage.previousButton_Click()
                        }
                        ToolButton {
                            objectName: "playPauseButton"
                            text: qsTr("Play or pause")
                            contentItem: Icon {
                                iconKey: episodePage.player && episodePage.player.currentPlaybackState === 203
                                         ? "ic_pause" : "ic_play"
                            }
                            onClicked: episodePage.playPauseButton_Click()
                        }
                        IconToolButton {
                            objectName: "nextButton"
                            iconKey: "ic_skipForward"
                            text: qsTr("Next")
                            display: AbstractButton.TextBesideIcon
                            enabled: episodePage.header ? episodePage.header.isNextEnabled : false
                            onClicked: episodePage.nextButton_Click()
                        }
                    }
                    Row {
                        id: downloadAndFullScreenAreaGrid
                        objectName: "downloadAndFullScreenAreaGrid"
                        anchors.right: parent.right
                        spacing: SkinValues.spacing / 2
                        Text {
                            objectName: "downloadStateText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: episodePage.downloadStateText
                            color: SkinValues.foreground
                            font.pixelSize: SkinValues.fontBody
                        }
                        IconToolButton {
                            id: downloadButton
                            objectName: "downloadButton"
                            iconKey: episodePage.downloadStateIndex === 401 || episodePage.downloadStateIndex === 402
                                       ? "ic_close" : "ic_download"
                            text: episodePage.downloadStateIndex === 401 || episodePage.downloadStateIndex === 402
                                  ? qsTr("Cancel download") : qsTr("Download")
                            display: AbstractButton.TextBesideIcon
                            onClicked: episodePage.downloadButton_Click()
                        }
                        IconToolButton {
                            id: fullWindow
                            objectName: "fullWindow"
                            iconKey: "ic_fullWindow"
                            text: qsTr("Full window")
                            display: AbstractButton.TextBesideIcon
                            visible: videoContainer.hasVideo
                            onClicked: episodePage.fullWindow_Click()
                        }
                    }
                }

                // The plain list: like the tiles, as tall as all its rows in the page's scroller,
                // with rows made only for the part in view and a little beyond, and the current
                // index, count and positioning of a list view.
                Item {
                    id: itemsListView
                    objectName: "itemsListView"
                    width: parent.width
                    height: count * rowHeight
                    visible: episodePage.listLayout

                    property int currentIndex: -1
                    readonly property var items: episodePage.pageState ? episodePage.pageState.episodesItems : null
                    readonly property int count: items ? items.count : 0
                    readonly property real rowHeight: 48
                    // The list's top in the scroller's content, and the part of the list in view.
                    readonly property real listTop: episodeAreaGrid.y + y
                    readonly property real shownTop: Math.min(height, Math.max(0, mainScrollView.contentY - listTop))
                    readonly property real shownBottom: Math.min(height, Math.max(0, mainScrollView.contentY
                                                                                   + mainScrollView.height - listTop))

                    function positionViewAtIndex(index: int, mode: int) {
                        if (index >= 0 && index < count)
                            episodePage.showInScroller(listTop + index * rowHeight, rowHeight)
                    }

                    ListView {
                        id: listRows
                        objectName: "episodeListRows"
                        width: parent.width
                        y: itemsListView.shownTop
                        // Hidden in the tile layout, it makes no rows.
                        height: itemsListView.visible ? itemsListView.shownBottom - itemsListView.shownTop : 0
                        contentY: originY + itemsListView.shownTop
                        interactive: false
                        currentIndex: -1
                        model: itemsListView.items
                        delegate: Item {
                            id: row
                            objectName: "episodeListRow"
                            required property var record
                            required property string text
                            required property int index
                            readonly property bool selected: itemsListView.currentIndex === index
                            width: listRows.width
                            height: itemsListView.rowHeight
                            Rectangle {
                                anchors.fill: parent
                                visible: row.selected
                                color: Skin.colors["Color_Surface"]
                                radius: SkinValues.radius
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                x: SkinValues.spacing
                                width: parent.width - 2 * SkinValues.spacing
                                text: row.text
                                elide: Text.ElideRight
                                color: SkinValues.foreground
                                font.pixelSize: SkinValues.fontBody
                            }
                            TapHandler {
                                onTapped: episodePage.phoneRules ? episodePage.itemsView_SelectionChanged(row.record)
                                                                 : episodePage.itemsView_Tapped(row.record, "")
                                onDoubleTapped: episodePage.itemsView_DoubleTapped(row.record)
                            }
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                onPressedChanged: if (pressed) episodePage.itemsView_PointerPressed()
                                onTapped: (point) => episodePage.itemsView_RightTapped(row.record,
                                                                                       row.mapToItem(null, point.position))
                            }
                        }
                    }
                }

                // The tiles: the episodes of the page state's groups in rows of as many whole
                // tiles as fit. The page's scroller holds the rows' whole height, but the rows
                // are made only for the part of it in view and a little beyond, so a podcast of
                // 1,000 episodes costs what the window shows. Like a grid view it has a current
                // index over all its tiles, their count and a positioning that scrolls the page
                // to a tile. Two handlers serve every tile; they find the tile under the pointer.
                Item {
                    id: itemsGridView
                    objectName: "itemsGridView"
                    width: parent.width
                    height: tileRows.count * rowHeight
                    visible: !itemsListView.visible

                    property int currentIndex: -1
                    readonly property int count: tileRows.itemCount
                    readonly property real rowHeight: episodePage.EpisodeTileHeight
                    readonly property int columns: episodePage.EpisodeTileWidth > 0
                                                   ? Math.floor(width / episodePage.EpisodeTileWidth) : 1
                    // The grid's top in the scroller's content, and the part of the grid in view.
                    readonly property real gridTop: episodeAreaGrid.y + y
                    readonly property real shownTop: Math.min(height, Math.max(0, mainScrollView.contentY - gridTop))
                    readonly property real shownBottom: Math.min(height, Math.max(0, mainScrollView.contentY
                                                                                   + mainScrollView.height - gridTop))

                    // The tile at an index over all tiles while its row is made; null otherwise.
                    function tileAt(index) {
                        const row = rowsView.itemAtIndex(tileRows.rowOfItem(index))
                        return row ? row.tileAt(index - row.firstItem) : null
                    }

                    // The tile under a point of the scene; null beside the tiles.
                    function tileUnder(scenePoint) {
                        const inContent = rowsView.contentItem.mapFromItem(null, scenePoint.x, scenePoint.y)
                        const row = rowsView.itemAt(inContent.x, inContent.y)
                        if (!row)
                            return null
                        const inRow = row.mapFromItem(null, scenePoint.x, scenePoint.y)
                        return inRow.x >= 0 ? row.tileAt(Math.floor(inRow.x / episodePage.EpisodeTileWidth)) : null
                    }

                    // The least scrolling of the page that shows the whole tile's row.
                    function positionViewAtIndex(index: int, mode: int) {
                        const row = tileRows.rowOfItem(index)
                        if (row >= 0)
                            episodePage.showInScroller(gridTop + row * rowHeight, rowHeight)
                    }

                    // A view of the rows as tall as the part in view, scrolled with the page.
                    ListView {
                        id: rowsView
                        objectName: "episodeTileRows"
                        width: parent.width
                        y: itemsGridView.shownTop
                        height: itemsGridView.shownBottom - itemsGridView.shownTop
                        contentY: originY + itemsGridView.shownTop
                        interactive: false
                        currentIndex: -1
                        model: TileRowsModel {
                            id: tileRows
                            groups: episodePage.pageState ? episodePage.pageState.serverItems : null
                            columns: itemsGridView.columns
                        }
                        delegate: Row {
                            id: tileRow
                            required property var cells
                            required property int firstItem
                            width: rowsView.width
                            height: itemsGridView.rowHeight

                            function tileAt(cell) {
                                return cell >= 0 && cell < tiles.count ? tiles.itemAt(cell) : null
                            }

                            Repeater {
                                id: tiles
                                model: tileRow.cells
                                delegate: Item {
                                    id: tile
                                    objectName: "episodeTile"
                                    required property var modelData
                                    required property int index
                                    readonly property var record: modelData.record
                                    readonly property string text: modelData.text
                                    readonly property bool selected: itemsGridView.currentIndex === tileRow.firstItem + index
                                    width: episodePage.EpisodeTileWidth
                                    height: episodePage.EpisodeTileHeight
                                    Rectangle {
                                        anchors.fill: parent
                                        anchors.margins: 4
                                        radius: SkinValues.radius
                                        color: Skin.colors["Color_Surface"]
                                        border.width: tile.selected ? 2 : 0
                                        border.color: Skin.colors["Color_Accent"]
                                        Text {
                                            anchors.fill: parent
                                            anchors.margins: SkinValues.spacing
                                            text: tile.text
                                            wrapMode: Text.WordWrap
                                            elide: Text.ElideRight
                                            color: SkinValues.foreground
                                            font.pixelSize: SkinValues.fontBody
                                        }
                                    }
                                }
                            }
                        }
                    }

                    TapHandler {
                        objectName: "episodeTileTap"
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onPressedChanged: if (pressed) episodePage.itemsView_PointerPressed()
                        onTapped: (eventPoint, button) => {
                            const tile = itemsGridView.tileUnder(eventPoint.scenePosition)
                            if (!tile)
                                return
                            if (button === Qt.RightButton)
                                episodePage.itemsView_RightTapped(tile.record, eventPoint.scenePosition)
                            else if (episodePage.phoneRules)
                                episodePage.itemsView_SelectionChanged(tile.record)
                            else if (tapCount === 1)
                                episodePage.itemsView_Tapped(tile.record, "")
                        }
                        onDoubleTapped: (eventPoint, button) => {
                            const tile = button === Qt.LeftButton ? itemsGridView.tileUnder(eventPoint.scenePosition) : null
                            if (tile)
                                episodePage.itemsView_DoubleTapped(tile.record)
                        }
                    }
                }
            }
        }
    }

    // Full window: the video over the whole window with its own transport; Escape or the
    // transport's back button return it to the page.
    Rectangle {
        id: fullWindowLayer
        objectName: "fullWindowLayer"
        parent: videoContainer.fullWindow && episodePage.Window.contentItem ? episodePage.Window.contentItem
                                                                            : episodePage
        anchors.fill: parent
        z: 1000
        color: "black"
        visible: videoContainer.fullWindow
        VideoFullWindowTransport {
            id: fullWindowTransport
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            z: 1
            player: episodePage.player
            held: episodePage.isManipulationStarted
            onBackClicked: episodePage.fullWindowBack_Click()
            onPlayPauseClicked: episodePage.fullWindowPlayPause_Click()
            onSliderPressedChanged: (pressed) => episodePage.positionSlider_PressedChanged(pressed)
            onSliderMoved: (seconds) => episodePage.positionSlider_Moved(seconds)
        }
    }
    Shortcut {
        objectName: "fullWindowEscape"
        sequence: "Esc"
        enabled: videoContainer.fullWindow
        onActivated: episodePage.fullWindowBack_Click()
    }

    StateGroup {
        objectName: "ColumnTriggers"
        states: [
            State { name: "VisualOneColumnTrigger"; PropertyChanges { episodePage.twoColumns: false } },
            State { name: "VisualTwoColumnTrigger"; PropertyChanges { episodePage.twoColumns: true } }
        ]
    }
    StateGroup {
        objectName: "LayoutTriggers"
        states: [
            State { name: "VisualState25Trigger"; PropertyChanges { selectedEpisodeDescription.visible: false; podcastDescription.visible: false } },
            State { name: "VisualState50Trigger"; PropertyChanges { selectedEpisodeDescription.visible: false; podcastDescription.visible: true } },
            State { name: "VisualState75Trigger"; PropertyChanges { selectedEpisodeDescription.visible: true; podcastDescription.visible: true } },
            State { name: "VisualState100Trigger"; PropertyChanges { selectedEpisodeDescription.visible: true; podcastDescription.visible: true } }
        ]
    }
    StateGroup {
        objectName: "ToolBarStates"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_0"; PropertyChanges { favButton.visible: false } },
            State { name: "VisualSize_Desktop_ToolBar_548"; PropertyChanges { favButton.visible: false } },
            State { name: "VisualSize_Desktop_ToolBar_720"; PropertyChanges { favButton.visible: true } },
            State { name: "VisualSize_Desktop_ToolBar_900"; PropertyChanges { favButton.visible: true } },
            State { name: "VisualSize_Phone_ToolBar"; PropertyChanges { favButton.visible: false } }
        ]
    }
    StateGroup {
        objectName: "ToolBarSizes"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_Small_Size"; PropertyChanges { episodePage.toolbarHeight: 48 } },
            State { name: "VisualSize_Desktop_ToolBar_Big_Size"; PropertyChanges { episodePage.toolbarHeight: 96 } },
            State { name: "VisualSize_Phone_ToolBar_Small_Size"; PropertyChanges { episodePage.toolbarHeight: 48 } }
        ]
    }
}
