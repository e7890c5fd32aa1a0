import QtQuick
import QtQuick.Controls
import Corvane.Views

// Server web content, drawn natively: a card with the content's host and a button that opens
// the address in the system browser. Nothing of the content is loaded here, and an address
// that is not https draws nothing at all. A build with the web engine renders the content
// instead where the engine's sandbox can run; the engine starts with the first content.
Item {
    id: root

    property string source

    WebContentAddress {
        id: address
        source: root.source
    }

    Loader {
        id: engine
        anchors.fill: parent
        active: address.shown && WebContentBackend.engine.toString() !== ""
        source: WebContentBackend.engine
        onLoaded: item.address = Qt.binding(() => root.source.trim())
    }

    Rectangle {
        objectName: "webContentCard"
        anchors.fill: parent
        visible: address.shown && !engine.active
        color: SkinValues.tileBackground
        radius: SkinValues.radius

        Text {
            objectName: "webContentHost"
            anchors.left: parent.left
            anchors.right: openButton.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: SkinValues.spacing
            text: address.host
            elide: Text.ElideRight
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
        }
        Button {
            id: openButton
            objectName: "openInBrowserButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: SkinValues.spacing
            flat: true
            text: qsTr("Open in browser")
            onClicked: address.openInBrowser()
        }
    }
}
