import QtQuick
import QtQuick.Controls
import Corvane.Views

// The start page: the offline notice, the server's groups of tiles, the local tiles.
DashboardPageBase {
    id: dashboard
    objectName: "dashboardPage"

    readonly property var pageState: viewModel && viewModel.navigationController.dashboardNavigation
                                     ? viewModel.navigationController.dashboardNavigation.broadcastPageState : null

    Flickable {
        id: dashboardScrollView
        objectName: "dashboardScrollView"
        anchors.fill: parent
        contentHeight: mainGrid.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: mainGrid
            objectName: "mainGrid"
            width: dashboardScrollView.width
            padding: SkinValues.spacing
            spacing: SkinValues.spacing

            Row {
                spacing: SkinValues.spacing
                height: 48
                Icon {
                    objectName: "corvaneIconDesktop"
                    anchors.verticalCenter: parent.verticalCenter
                    iconKey: "ic_tab_radio"
                    color: Skin.colors["Color_Accent"]
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Corvane"
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody * 1.6
                }
            }

            // The server's dashboard banner, sized by the window; the page hands it the
            // dialog information.
            DashboardDialogControl {
                id: dashboardInfoDialog
                objectName: "dashboardInfoDialog"
                width: parent.width - 2 * SkinValues.spacing
                height: implicitHeight
                DialogControlContent { control: dashboardInfoDialog }
            }

            Rectangle {
                id: offlineModeGrid
                objectName: "offlineModeGrid"
                visible: !AppState.online
                width: parent.width - 2 * SkinValues.spacing
                height: visible ? 64 : 0
                radius: SkinValues.radius
                color: Skin.colors["Color_Surface"]
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: SkinValues.spacing
                    spacing: SkinValues.spacing
                    Icon {
                        objectName: "offlineModeIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        iconKey: "ic_offline"
                    }
                    Text {
                        objectName: "offlineModeTextBlock"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("You are offline. Your recordings are still here.")
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                    }
                    Button {
                        id: offlineModeButton
                        objectName: "offlineModeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Try again")
                        onClicked: dashboard.offlineModeButton_Click()
                    }
                }
            }

            Repeater {
                id: itemsGridView
                objectName: "itemsGridView"
                model: dashboard.pageState ? dashboard.pageState.serverItems : null
                delegate: TileGroup {
                    width: mainGrid.width - 2 * SkinValues.spacing
                    page: dashboard
                }
            }

            Repeater {
                id: localItemsGridView
                objectName: "localItemsGridView"
                model: dashboard.pageState ? dashboard.pageState.localItems : null
                delegate: TileGroup {
                    width: mainGrid.width - 2 * SkinValues.spacing
                    page: dashboard
                    local: true
                }
            }
        }
    }
}
