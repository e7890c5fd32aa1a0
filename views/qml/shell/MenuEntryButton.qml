import QtQuick
import QtQuick.Controls
import Corvane.Views

// One entry of the navigation menu: icon and label, highlighted while its page is shown,
// dim while it is disabled. In the rail only the icon shows.
ItemDelegate {
    id: root

    property string iconKey
    property bool active: false

    width: parent ? parent.width : 270
    height: 48
    highlighted: active
    opacity: enabled ? 1.0 : 0.4
    leftPadding: 12

    contentItem: Row {
        spacing: 16
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            iconKey: root.iconKey
            color: root.active ? Skin.colors["Color_Accent"] : SkinValues.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.active ? Skin.colors["Color_Accent"] : SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
            elide: Text.ElideRight
        }
    }
}
