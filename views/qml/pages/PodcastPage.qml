import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Corvane.Views

// The podcast catalogue: the toolbar (home, back, the breadcrumb or the search box, the compact
// media-type button with its menu, pin, favour, the overflow menu with the language button, the
// media-type and the layout toggles), then the list as tiles or rows.
PodcastPageBase {
    id: podcastPage
    objectName: "podcastPage"

    readonly property var podcastNavigation: viewModel ? viewModel.navigationController.podcastNavigation : null
    readonly property var pageState: podcastNavigation ? podcastNavigation.broadcastPageState : null
    readonly property var sizes: viewModel ? viewModel.sizeController : null
    property int toolbarHeight: 48

    Rectangle {
        id: panelToolbarBackgroundAndControls
        objectName: "panelToolbarBackgroundAndControls"
        width: parent.width
        height: podcastPage.toolbarHeight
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
                visible: !podcastPage.searchExpanded
                iconKey: "ic_back"
                text: qsTr("Back")
                display: AbstractButton.IconOnly
                onClicked: podcastPage.backButton_Click()
            }
            IconToolButton {
                id: homeButton
                objectName: "homeButton"
                visible: !podcastPage.searchExpanded
                iconKey: "ic_tab_home"
                text: qsTr("Home")
                display: AbstractButton.IconOnly
                onClicked: podcastPage.homeButton_Click()
            }
            Item {
                id: titleGrid
                objectName: "titleGrid"
                visible: !podcastPage.searchExpanded
                width: podcastPage.sizes ? Math.max(120, podcastPage.sizes.titleMaxWidth) : 200
                height: 40
                ListView {
                    id: breadcrumbListBox
                    objectName: "breadcrumbListBox"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    interactive: false
                    model: podcastPage.pageState ? [podcastPage.pageState.latestBreadcrumbText] : []
                    delegate: Text {
                        required property string modelData
                        height: breadcrumbListBox.height
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        elide: Text.ElideRight
                        width: breadcrumbListBox.width
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody * 1.3
                        font.bold: true
                    }
                }
            }
            Item {
                id: searchGrid
                objectName: "searchGrid"
                visible: podcastPage.searchExpanded
                width: podcastPage.sizes ? podcastPage.sizes.searchMaxWidth : 200
                height: 40
                TextField {
                    id: searchTextBox
                    objectName: "searchTextBox"
                    anchors.fill: parent
                    placeholderText: qsTr("Search podcasts")
                    text: podcastPage.viewModel ? podcastPage.viewModel.searchQuery.podcastSearchQuery : ""
                    onTextEdited: if (podcastPage.viewModel) podcastPage.viewModel.searchQuery.podcastSearchQuery = text
                    onTextChanged: podcastPage.searchTextBox_TextChanged(text)
                }
            }
            IconToolButton {
                id: searchButton
                objectName: "searchButton"
                visible: !podcastPage.searchExpanded
                iconKey: "ic_search"
                text: qsTr("Search")
                display: AbstractButton.IconOnly
                onClicked: podcastPage.searchButton_Click()
            }
            IconToolButton {
                id: closeButton
                objectName: "closeButton"
                visible: podcastPage.searchExpanded
                iconKey: "ic_close"
                text: qsTr("Close search")
                display: AbstractButton.IconOnly
                onClicked: podcastPage.closeButton_Click()
            }
            ToolButton {
                id: mediaTypeButton
                objectName: "mediaTypeButton"
                text: qsTr("Media type")
                display: AbstractButton.IconOnly
                contentItem: Item {
                    implicitWidth: SkinValues.icon
                    implicitHeight: SkinValues.icon
                    Shape {
                        objectName: "mediaTypeButtonIcon"
                        width: 24
                        height: 24
                        scale: Math.min(parent.width, parent.height) / 24
                        transformOrigin: Item.TopLeft
                        ShapePath {
                            fillColor: SkinValues.foreground
                            strokeWidth: -1
                            strokeColor: "transparent"
                            PathSvg { path: podcastPage.MediaTypeButtonIcon }
                        }
                    }
                }
                onClicked: podcastPage.mediaTypeButton_Click(mediaTypeButton)
                Menu {
                    id: mediaTypeMenu
                    objectName: "mediaTypeMenu"
                    y: mediaTypeButton.height
                    MenuItem {
                        id: mediaTypeAllFlyoutItem
                        objectName: "mediaTypeAllFlyoutItem"
                        property string tag: "all"
                        checkable: true
                        text: qsTr("Audio and video")
                        Component.onCompleted: podcastPage.addMediaTypeMenuItem(mediaTypeAllFlyoutItem)
                        onTriggered: podcastPage.mediaTypeToggleMenuItem_Click(mediaTypeAllFlyoutItem)
                    }
                    MenuItem {
                        id: mediaTypeAudioFlyoutItem
                        objectName: "mediaTypeAudioFlyoutItem"
                        property string tag: "audio"
                        checkable: true
                        text: qsTr("Audio only")
                        Component.onCompleted: podcastPage.addMediaTypeMenuItem(mediaTypeAudioFlyoutItem)
                        onTriggered: podcastPage.mediaTypeToggleMenuItem_Click(mediaTypeAudioFlyoutItem)
                    }
                    MenuItem {
                        id: mediaTypeVideoFlyoutItem
                        objectName: "mediaTypeVideoFlyoutItem"
                        property string tag: "video"
                        checkable: true
                        text: qsTr("Video only")
                        Component.onCompleted: podcastPage.addMediaTypeMenuItem(mediaTypeVideoFlyoutItem)
                        onTriggered: podcastPage.mediaTypeToggleMenuItem_Click(mediaTypeVideoFlyoutItem)
                    }
                }
            }
            IconToolButton {
                id: pinButton
                objectName: "pinButton"
                iconKey: "ic_pin"
                text: qsTr("Pin")
                display: AbstractButton.IconOnly
                onClicked: podcastPage.pinButton_Click()
            }
            IconToolButton {
                id: favButton
                objectName: "favButton"
                iconKey: "ic_favorite"
                text: qsTr("Favour")
                display: AbstractButton.IconOnly
            }
            ToolButton {
                id: toolbarCommandBar
                objectName: "toolbarCommandBar"
                visible: !podcastPage.searchExpanded
                text: "⋯"
                onClicked: overflowMenu.open()
                Menu {
                    id: overflowMenu
                    objectName: "overflowMenu"
                    MenuItem {
                        id: languageLimitationsButton
                        objectName: "languageLimitationsButton"
                        text: qsTr("Podcast languages")
                        onTriggered: podcastPage.AppBarButtonLanguageLimitation_Click()
                    }
                    MenuSeparator { objectName: "preMediaTypeSeparator" }
                    MenuItem {
                        id: mediaTypeAllToggleButton
                        objectName: "mediaTypeAllToggleButton"
                        property string tag: "all"
                        checkable: true
                        text: qsTr("Audio and video")
                        Component.onCompleted: podcastPage.addMediaTypeToggle(mediaTypeAllToggleButton)
                        onTriggered: podcastPage.AppBarToggleButtonMediaType_Click(mediaTypeAllToggleButton)
                    }
                    MenuItem {
                        id: mediaTypeAudioToggleButton
                        objectName: "mediaTypeAudioToggleButton"
                        property string tag: "audio"
                        checkable: true
                        text: qsTr("Audio only")
                        Component.onCompleted: podcastPage.addMediaTypeToggle(mediaTypeAudioToggleButton)
                        onTriggered: podcastPage.AppBarToggleButtonMediaType_Click(mediaTypeAudioToggleButton)
                    }
                    MenuItem {
                        id: mediaTypeVideoToggleButton
                        objectName: "mediaTypeVideoToggleButton"
                        property string tag: "video"
                        checkable: true
                        text: qsTr("Video only")
                        Component.onCompleted: podcastPage.addMediaTypeToggle(mediaTypeVideoToggleButton)
                        onTriggered: podcastPage.AppBarToggleButtonMediaType_Click(mediaTypeVideoToggleButton)
                    }
                    MenuSeparator { objectName: "prePinFavSeparator" }
                    MenuItem {
                        id: pinToolBarButton
                        objectName: "pinToolBarButton"
                        text: qsTr("Pin to the start page")
                        onTriggered: podcastPage.pinButton_Click()
                    }
                    MenuItem {
                        id: favToolBarButton
                        objectName: "favToolBarButton"
                        text: qsTr("Favour")
                    }
                    MenuSeparator { objectName: "preLayoutSeparator" }
                    MenuItem {
                        id: layout_spacedTiles
                        objectName: "layout_spacedTiles"
                        property string tag: "SpacedTiles"
                        checkable: true
                        text: qsTr("Tiles")
                        Component.onCompleted: podcastPage.addLayoutToggle(layout_spacedTiles)
                        onTriggered: podcastPage.AppBarToggleButton_Click(layout_spacedTiles)
                    }
                    MenuItem {
                        id: layoutListToggleButton
                        objectName: "layoutListToggleButton"
                        property string tag: "List"
                        checkable: true
                        text: qsTr("List")
                        Component.onCompleted: podcastPage.addLayoutToggle(layoutListToggleButton)
                        onTriggered: podcastPage.AppBarToggleButton_Click(layoutListToggleButton)
                    }
                }
            }
        }
    }

    Item {
        id: mainGrid
        objectName: "mainGrid"
        anchors.fill: parent
        anchors.topMargin: panelToolbarBackgroundAndControls.height

        ListView {
            id: itemsListView
            objectName: "itemsListView"
            anchors.fill: parent
            clip: true
            visible: podcastPage.pageState ? podcastPage.pageState.hasListViewAnswer : false
            model: podcastPage.pageState ? podcastPage.pageState.listItems : null
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: row
                objectName: "podcastListRow"
                required property var record
                required property string text
                required property string kind
                width: itemsListView.width
                height: 64
                Rectangle {
                    objectName: "rowThumbnail"
                    x: SkinValues.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: SkinValues.radius
                    color: Skin.colors["Color_Surface"]
                    PlaceholderIcon {
                        anchors.centerIn: parent
                        width: SkinValues.icon
                        height: width
                        iconKey: "ic_placeholder_podcast"
                    }
                }
                Text {
                    objectName: "rowTitle"
                    x: 48 + 2 * SkinValues.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - SkinValues.spacing
                    text: row.text
                    elide: Text.ElideRight
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody
                }
                TapHandler {
                    objectName: "rowTap"
                    onTapped: podcastPage.phoneRules ? podcastPage.itemsView_SelectionChanged(row.record)
                                                   : podcastPage.itemsView_Tapped(row.record, "")
                    onDoubleTapped: podcastPage.itemsView_DoubleTapped(row.record)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onPressedChanged: if (pressed) podcastPage.itemsView_PointerPressed()
                    onTapped: (point) => podcastPage.itemsView_RightTapped(row.record, row.mapToItem(null, point.position))
                }
            }
        }

        TileGridView {
            id: itemsGridView
            objectName: "itemsGridView"
            anchors.fill: parent
            visible: !itemsListView.visible
            page: podcastPage
            groups: podcastPage.pageState ? podcastPage.pageState.serverItems : null
        }
    }

    StateGroup {
        objectName: "ToolBarStates"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_0"; PropertyChanges { favButton.visible: false; pinButton.visible: false } },
            State { name: "VisualSize_Desktop_ToolBar_548"; PropertyChanges { favButton.visible: false; pinButton.visible: true } },
            State { name: "VisualSize_Desktop_ToolBar_720"; PropertyChanges { favButton.visible: true; pinButton.visible: true } },
            State { name: "VisualSize_Desktop_ToolBar_900"; PropertyChanges { favButton.visible: true; pinButton.visible: true } },
            State { name: "VisualSize_Phone_ToolBar"; PropertyChanges { favButton.visible: false; pinButton.visible: false } }
        ]
    }
    StateGroup {
        objectName: "ToolBarSizes"
        states: [
            State { name: "VisualSize_Desktop_ToolBar_Small_Size"; PropertyChanges { podcastPage.toolbarHeight: 48 } },
            State { name: "VisualSize_Desktop_ToolBar_Big_Size"; PropertyChanges { podcastPage.toolbarHeight: 96 } },
            State { name: "VisualSize_Phone_ToolBar_Small_Size"; PropertyChanges { podcastPage.toolbarHeight: 48 } }
        ]
    }
}
