import QtQuick
import QtQuick.Controls
import Corvane.Views

// The radio catalogue: the toolbar (home, back, the breadcrumb or the search box, pin, favour,
// the overflow menu with the layout toggles), then the list as tiles or rows.
RadioPageBase {
    id: radioPage
    objectName: "radioPage"

    readonly property var radioNavigation: viewModel ? viewModel.navigationController.radioNavigation : null
    readonly property var pageState: radioNavigation ? radioNavigation.broadcastPageState : null
    readonly property var sizes: viewModel ? viewModel.sizeController : null
    property int toolbarHeight: 48

    Rectangle {
        id: panelToolbarBackgroundAndControls
        objectName: "panelToolbarBackgroundAndControls"
        width: parent.width
        height: radioPage.toolbarHeight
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
                visible: !radioPage.searchExpanded
                iconKey: "ic_back"
                text: qsTr("Back")
                display: AbstractButton.IconOnly
                onClicked: radioPage.backButton_Click()
            }
            IconToolButton {
                id: homeButton
                objectName: "homeButton"
                visible: !radioPage.searchExpanded
                iconKey: "ic_tab_home"
                text: qsTr("Home")
                display: AbstractButton.IconOnly
                onClicked: radioPage.homeButton_Click()
            }
            Item {
                id: titleGrid
                objectName: "titleGrid"
                visible: !radioPage.searchExpanded
                width: radioPage.sizes ? Math.max(120, radioPage.sizes.titleMaxWidth) : 200
                height: 40
                ListView {
                    id: breadcrumbListBox
                    objectName: "breadcrumbListBox"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    interactive: false
                    model: radioPage.pageState ? [radioPage.pageState.latestBreadcrumbText] : []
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
                visible: radioPage.searchExpanded
                width: radioPage.sizes ? radioPage.sizes.searchMaxWidth : 200
                height: 40
                TextField {
                    id: searchTextBox
                    objectName: "searchTextBox"
                    anchors.fill: parent
                    placeholderText: qsTr("Search stations")
                    text: radioPage.viewModel ? radioPage.viewModel.searchQuery.radioSearchQuery : ""
                    onTextEdited: if (radioPage.viewModel) radioPage.viewModel.searchQuery.radioSearchQuery = text
                    onTextChanged: radioPage.searchTextBox_TextChanged(text)
                }
            }
            IconToolButton {
                id: searchButton
                objectName: "searchButton"
                visible: !radioPage.searchExpanded
                iconKey: "ic_search"
                text: qsTr("Search")
                display: AbstractButton.IconOnly
                onClicked: radioPage.searchButton_Click()
            }
            IconToolButton {
                id: closeButton
                objectName: "closeButton"
                visible: radioPage.searchExpanded
                iconKey: "ic_close"
                text: qsTr("Close search")
                display: AbstractButton.IconOnly
                onClicked: radioPage.closeButton_Click()
            }
            IconToolButton {
                id: pinButton
                objectName: "pinButton"
                iconKey: "ic_pin"
                text: qsTr("Pin")
                display: AbstractButton.IconOnly
                onClicked: radioPage.pinButton_Click()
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
                visible: !radioPage.searchExpanded
                text: "⋯"
                onClicked: overflowMenu.open()
                Menu {
                    id: overflowMenu
                    objectName: "overflowMenu"
                    MenuItem {
                        id: pinToolBarButton
                        objectName: "pinToolBarButton"
                        text: qsTr("Pin to the start page")
                        onTriggered: radioPage.pinButton_Click()
                    }
                    MenuItem {
                        id: favToolBarButton
                        objectName: "favToolBarButton"
                        text: qsTr("Favour")
                    }
                    MenuSeparator { objectName: "preLayoutSeparator" }
                    MenuItem {
                        id: layoutSpacedTilesToggleButton
                        objectName: "layoutSpacedTilesToggleButton"
                        property string tag: "SpacedTiles"
                        checkable: true
                        text: qsTr("Tiles")
                        Component.onCompleted: radioPage.addLayoutToggle(layoutSpacedTilesToggleButton)
                        onTriggered: radioPage.AppBarToggleButton_Click(layoutSpacedTilesToggleButton)
                    }
                    MenuItem {
                        id: layoutListToggleButton
                        objectName: "layoutListToggleButton"
                        property string tag: "List"
                        checkable: true
                        text: qsTr("List")
                        Component.onCompleted: radioPage.addLayoutToggle(layoutListToggleButton)
                        onTriggered: radioPage.AppBarToggleButton_Click(layoutListToggleButton)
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
            visible: radioPage.pageState ? radioPage.pageState.hasListViewAnswer : false
            model: radioPage.pageState ? radioPage.pageState.listItems : null
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: row
                objectName: "radioListRow"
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
                        iconKey: "ic_placeholder_radioStation"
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
                    onTapped: radioPage.phoneRules ? radioPage.itemsView_SelectionChanged(row.record)
                                                   : radioPage.itemsView_Tapped(row.record, "")
                    onDoubleTapped: radioPage.itemsView_DoubleTapped(row.record)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onPressedChanged: if (pressed) radioPage.itemsView_PointerPressed()
                    onTapped: (point) => radioPage.itemsView_RightTapped(row.record, row.mapToItem(null, point.position))
                }
            }
        }

        TileGridView {
            id: itemsGridView
            objectName: "itemsGridView"
            anchors.fill: parent
            visible: !itemsListView.visible
            page: radioPage
            groups: radioPage.pageState ? radioPage.pageState.serverItems : null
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
            State { name: "VisualSize_Desktop_ToolBar_Small_Size"; PropertyChanges { radioPage.toolbarHeight: 48 } },
            State { name: "VisualSize_Desktop_ToolBar_Big_Size"; PropertyChanges { radioPage.toolbarHeight: 96 } },
            State { name: "VisualSize_Phone_ToolBar_Small_Size"; PropertyChanges { radioPage.toolbarHeight: 48 } }
        ]
    }
}
