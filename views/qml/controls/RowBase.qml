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
    height: Skin.sizes["Size_ListRow"]
    text: root.title
    Accessible.name: root.title

    contentItem: Row {
        spacing: Skin.sizes["Size_Spacing"]
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            iconKey: root.iconKey
            color: Skin.colors["Color_Foreground"]
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Label {
                text: root.title
                color: Skin.colors["Color_Foreground"]
                font.pixelSize: Skin.sizes["Size_FontBody"]
            }
            Label {
                text: root.detail
                visible: text.length > 0
                color: Skin.colors["Color_ForegroundSecondary"]
                font.pixelSize: Skin.sizes["Size_FontSmall"]
            }
        }
    }
}
