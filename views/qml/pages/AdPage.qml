import QtQuick
import Corvane.Views

// The server's advertisement, in the web content item.
AdPageBase {
    id: adPage
    objectName: "adPage"

    Rectangle {
        id: mainGrid
        objectName: "mainGrid"
        anchors.fill: parent
        color: Skin.colors["Color_Background"]

        WebContent {
            id: internetContainer
            objectName: "internetContainer"
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * SkinValues.spacing, 640)
            height: 96
            source: adPage.adAddress
        }
    }
}
