import QtQuick
import QtQuick.Controls
import Corvane.Views

// A list row: icon, title and a secondary line.
ItemDelegate {
    id: root

    property string title
    property string detail
    property string iconKey: "ic_placeholder_radioStation"

    width: ListView.view ? ListView.view.width : implicitWidth
    height: SkinValues.listRow
    text: root.title
    Accessible.name: root.title

    contentItem: Row {
        spacing: SkinValues.spacing
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            iconKey: root.iconKey
            color: SkinValues.foreground
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Label {
                text: root.title
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody
            }
            Label {
                text: root.detail
                visible: text.length > 0
                color: SkinValues.foregroundSecondary
                font.pixelSize: SkinValues.fontSmall
            }
        }
    }
}
