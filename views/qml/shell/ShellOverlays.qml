import QtQuick
import QtQuick.Controls
import Corvane.Views

// What the main page's first frame does not show: the drawer of the narrow widths, the shared
// context menu and the dialogs. The page loads it right after its first frame, or as soon as
// one of them is asked for; what was asked for before it came is shown when it does.
Item {
    id: root

    required property MainPage page

    function toggleDrawer() {
        menuDrawer.visible ? menuDrawer.close() : menuDrawer.open()
    }
    function closeDrawer() { menuDrawer.close() }

    Component.onCompleted: {
        if (page.drawerWaiting) {
            page.drawerWaiting = false
            menuDrawer.open()
        }
        const point = page.contextMenu.takeWaitingPopup()
        if (point !== undefined)
            contextFlyout.popup(page, point.x, point.y)
    }

    Drawer {
        id: menuDrawer
        objectName: "menuDrawer"
        modal: true
        width: 270
        height: root.page.height
        interactive: root.page.displayMode === "Overlay"
        Loader { width: parent.width; sourceComponent: root.page.menuEntries }
    }

    Menu {
        id: contextFlyout
        objectName: "ContextFlyout"
        Instantiator {
            model: root.page.contextMenu.entries
            delegate: MenuItem {
                required property int index
                required property string modelData
                objectName: "contextFlyoutEntry"
                text: modelData
                onTriggered: root.page.contextMenu.choose(index)
            }
            onObjectAdded: (index, object) => contextFlyout.insertItem(index, object)
            onObjectRemoved: (index, object) => contextFlyout.removeItem(object)
        }
    }
    Connections {
        target: root.page.contextMenu
        function onPopupRequested(point) { contextFlyout.popup(root.page, point.x, point.y) }
        function onHideRequested() { contextFlyout.close() }
    }

    DialogView { host: root.page.dialogs; maxWidth: root.page.width }
}
