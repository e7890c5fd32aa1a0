import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Views

// The window's content: the menu on the left (a sidebar, a rail or a drawer by width), the
// frame the pages are shown in, the now-playing bar below it, the message pane over all.
MainPageBase {
    id: mainPage
    objectName: "mainPage"

    readonly property var vm: viewModel
    readonly property var shell: vm ? vm.paneShell : null
    readonly property var playback: vm ? vm.playbackController : null
    // The menu's display mode by the page's width; a phone always has the drawer.
    readonly property string displayMode: phone || width < 548 ? "Overlay"
                                        : width < 820 ? "CompactOverlay"
                                        : width < 900 ? "CompactInline" : "Inline"
    readonly property bool inlineMode: displayMode === "Inline" || displayMode === "CompactInline"
    property bool paneOpen: displayMode === "Inline"
    // What the pane takes from the content: the open sidebar inline, else the rail.
    readonly property real paneWidth: displayMode === "Overlay" ? 0
                                    : inlineMode && paneOpen ? 270 : 48
    readonly property real footerMargin: paneWidth

    // The menu's entries, in the sidebar and in the drawer.
    readonly property Component menuEntries: menuEntriesComponent
    // The drawer was asked for before the overlays came.
    property bool drawerWaiting: false

    paneOverlay: displayMode === "Overlay" || displayMode === "CompactOverlay"
    onDisplayModeChanged: paneOpen = displayMode === "Inline"

    states: [
        State { name: "VisualSize_Desktop_Menu_Inline"; when: !mainPage.phone && mainPage.displayMode === "Inline" },
        State { name: "VisualSize_Desktop_Menu_CompactInline"; when: mainPage.displayMode === "CompactInline" },
        State { name: "VisualSize_Desktop_Menu_CompactOverlay"; when: mainPage.displayMode === "CompactOverlay" },
        State { name: "VisualSize_Desktop_Menu_Overlay"; when: !mainPage.phone && mainPage.displayMode === "Overlay" },
        State { name: "VisualSize_Phone_Menu_Trigger"; when: mainPage.phone }
    ]

    function togglePane() {
        if (displayMode !== "Overlay") {
            paneOpen = !paneOpen
        } else if (overlays.item) {
            overlays.item.toggleDrawer()
        } else {
            drawerWaiting = !drawerWaiting
            mainPage.RequestOverlays()
        }
    }

    Connections {
        target: mainPage.frame
        function onPageRequested(markup) { frameStack.replace(null, markup, {}, StackView.Immediate) }
        function onClosePaneRequested() {
            mainPage.paneOpen = mainPage.displayMode === "Inline"
            mainPage.drawerWaiting = false
            if (overlays.item)
                overlays.item.closeDrawer()
        }
    }

    Component {
        id: menuEntriesComponent
        Column {
            objectName: "ViewSwitchButtons"
            width: parent ? parent.width : 270
            MenuEntryButton {
                objectName: "homeButton"; iconKey: "ic_tab_home"; text: qsTr("Home")
                active: mainPage.shell ? mainPage.shell.dashboardItem.isItemActive : false
                onClicked: mainPage.homeButton_Click()
            }
            MenuEntryButton {
                objectName: "radioButton"; iconKey: "ic_tab_radio"; text: qsTr("Radio")
                enabled: mainPage.networkEntriesEnabled
                active: mainPage.shell ? mainPage.shell.radioItem.isItemActive : false
                onClicked: mainPage.radioButton_Click()
            }
            MenuEntryButton {
                objectName: "podcastButton"; iconKey: "ic_tab_podcasts"; text: qsTr("Podcasts")
                enabled: mainPage.networkEntriesEnabled
                active: mainPage.shell ? mainPage.shell.podcastItem.isItemActive : false
                onClicked: mainPage.podcastButton_Click()
            }
            MenuEntryButton {
                objectName: "recordingButton"; iconKey: "ic_tab_recordings"; text: qsTr("Recordings")
                active: mainPage.shell ? mainPage.shell.recordItem.isItemActive : false
                onClicked: mainPage.recordingButton_Click()
            }
            MenuEntryButton {
                objectName: "platformsButton"; iconKey: "ic_pin"; text: qsTr("Platforms")
                visible: mainPage.platformsVisible
                enabled: mainPage.networkEntriesEnabled
                active: mainPage.shell ? mainPage.shell.platformsItem.isItemActive : false
                onClicked: mainPage.adButton_Click()
            }
            Rectangle {
                objectName: "menuSeparator"
                width: parent.width; height: 1
                color: Skin.colors["Color_Divider"]
                opacity: 0.3
            }
            MenuEntryButton {
                objectName: "signinButton"; iconKey: "ic_login"; text: qsTr("Account")
                enabled: mainPage.networkEntriesEnabled
                active: mainPage.shell ? mainPage.shell.signinItem.isItemActive : false
                onClicked: mainPage.signinButton_Click()
            }
            MenuEntryButton {
                objectName: "settingsButton"; iconKey: "ic_tab_settings"; text: qsTr("Settings")
                active: mainPage.shell ? mainPage.shell.settingsItem.isItemActive : false
                onClicked: mainPage.settingsButton_Click()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Skin.colors["Color_Background"]
    }

    Item {
        id: mainGrid
        objectName: "mainGrid"
        anchors.fill: parent

        // The backdrop behind the pages, from the playback module's backdrop state.
        VellumbarControl {
            id: vellumbarControl
            objectName: "vellumbarControl"
            anchors.fill: parent
            componentState: mainPage.vellumbarState ? backdropState : null
        }
        // The module's state says shown with a flag; the control reads a visibility value.
        QtObject {
            id: backdropState
            readonly property var source: mainPage.vellumbarState
            readonly property int backgroundSkinVisibility: source && source.backgroundSkinVisibility
                                                            ? Visibility.Visible : Visibility.Collapsed
            readonly property real opacityOption: source ? source.opacityOption : 0
            readonly property string backgroundLogo: source ? source.backgroundLogo : ""
        }

        StackView {
            id: frameStack
            objectName: "frameStack"
            anchors.left: parent.left
            anchors.leftMargin: mainPage.paneWidth
            anchors.right: parent.right
            anchors.top: parent.top
            // Below the drawer's button when there is no rail to hold it.
            anchors.topMargin: mainPage.displayMode === "Overlay" ? 48 : 0
            anchors.bottom: webViewContainer.top
            clip: true
            Component.onCompleted: mainPage.frame.stackView = frameStack
        }

        // The server's footer banner (its web content card, sized by the window); the page
        // hands it the dialog information.
        FooterDialogControl {
            id: webViewContainer
            objectName: "footerDialogControl"
            anchors.left: frameStack.left
            anchors.right: parent.right
            anchors.bottom: footerAreaButton.visible ? footerAreaButton.top : parent.bottom
            height: implicitHeight
            DialogControlContent { control: webViewContainer }
        }

        // The now-playing bar: opens the playing item; shown while something plays.
        NowPlayingBar {
            id: footerAreaButton
            objectName: "footerAreaButton"
            anchors.left: parent.left
            anchors.leftMargin: mainPage.footerMargin
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            states: mainPage.playback ? mainPage.playback.states : null
            player: mainPage.playback ? mainPage.playback.player : null
            mediaCommands: mainPage.vm ? mainPage.vm.commandsController.mediaCommands : null
            visible: states ? states.isFooterVisible : false
            onClicked: mainPage.spawnFooterButton_Click()
        }

        // The rail or sidebar; over the content in the compact overlay mode.
        Rectangle {
            id: pane
            objectName: "mainSplitViewPane"
            visible: mainPage.displayMode !== "Overlay"
            width: mainPage.displayMode === "Overlay" ? 0 : mainPage.paneOpen ? 270 : 48
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            z: 2
            color: Skin.colors["Color_Surface"]
            clip: true

            Column {
                anchors.fill: parent
                ToolButton {
                    id: hamburger
                    objectName: "NavigationMenu_HomeButton"
                    width: 48; height: 48
                    onClicked: mainPage.togglePane()
                    Icon { anchors.centerIn: parent; iconKey: "ic_menu" }
                }
                Loader { width: parent.width; sourceComponent: menuEntriesComponent }
            }
        }

        ToolButton {
            objectName: "drawerButton"
            visible: mainPage.displayMode === "Overlay"
            width: 48; height: 48
            z: 2
            onClicked: mainPage.togglePane()
            Icon { anchors.centerIn: parent; iconKey: "ic_menu" }
        }

        IconToolButton {
            objectName: "backButton"
            visible: mainPage.backSource.backButtonVisible
            anchors.top: parent.top
            anchors.left: frameStack.left
            z: 2
            iconKey: "ic_back"
            text: qsTr("Back")
            display: AbstractButton.IconOnly
            onClicked: mainPage.backSource.requestBack()
        }
    }

    // The message pane while a start blocks the screen.
    Rectangle {
        id: blockGrid
        objectName: "blockGrid"
        anchors.fill: parent
        z: 10
        visible: mainPage.vm ? mainPage.vm.messageShowing.gridVisibility : false
        color: "#99000000"
        MouseArea {
            anchors.fill: parent
            enabled: mainPage.vm ? mainPage.vm.messageShowing.isUiBlocked : false
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width, mainPage.vm && mainPage.vm.messageShowing.messagePaneWidth > 0
                                          ? mainPage.vm.messageShowing.messagePaneWidth : 320)
            height: mainPage.vm && mainPage.vm.messageShowing.messagePaneHeight > 0
                    ? mainPage.vm.messageShowing.messagePaneHeight : 120
            radius: SkinValues.radius
            color: Skin.colors["Color_Background"]
            Row {
                anchors.centerIn: parent
                spacing: SkinValues.spacing
                ProgressRing {
                    id: informalRing
                    objectName: "informalRing"
                    running: mainPage.vm ? mainPage.vm.messageShowing.ringActive : false
                    visible: mainPage.vm ? mainPage.vm.messageShowing.ringVisibility : false
                }
                Label {
                    id: informalText
                    objectName: "informalText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: mainPage.vm ? mainPage.vm.messageShowing.message : ""
                    color: SkinValues.foreground
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // The drawer, the context menu and the dialogs, after the first frame or when first asked for.
    Loader {
        id: overlays
        objectName: "shellOverlays"
        anchors.fill: parent
        active: mainPage.overlaysWanted
        asynchronous: true
        Component.onCompleted: setSource("../shell/ShellOverlays.qml", { page: mainPage })
    }

    Shortcut { sequence: "Alt+Left"; onActivated: mainPage.backSource.requestBack() }
    Shortcut { sequence: "Back"; onActivated: mainPage.backSource.requestBack() }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: mainPage.backSource.requestBack()
    }
}
