import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Views

// Every item template filled with a sample, in the current skin: tiles first, then list
// rows and breadcrumbs. The caller hands in the template keys.
Pane {
    id: root

    property var tileKeys: []
    property var rowKeys: []
    property var breadcrumbKeys: []

    Material.theme: Skin.dark ? Material.Dark : Material.Light
    Material.accent: Skin.colors["Color_Accent"]
    padding: Skin.sizes["Size_SpacingLarge"]
    background: Rectangle { color: Skin.colors["Color_Background"] }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: Skin.sizes["Size_SpacingLarge"]

            Label {
                text: qsTr("Tiles")
                color: Skin.colors["Color_Foreground"]
                font.pixelSize: Skin.sizes["Size_FontTitle"]
            }
            Flow {
                width: parent.width
                Repeater {
                    model: root.tileKeys
                    Loader {
                        required property string modelData
                        objectName: "gallery_" + modelData
                        source: "../templates/" + modelData + ".qml"
                        onLoaded: item.title = modelData.split("_").pop()
                    }
                }
            }
            Label {
                text: qsTr("Rows")
                color: Skin.colors["Color_Foreground"]
                font.pixelSize: Skin.sizes["Size_FontTitle"]
            }
            Column {
                width: parent.width
                Repeater {
                    model: root.rowKeys
                    Loader {
                        required property string modelData
                        objectName: "gallery_" + modelData
                        width: parent.width
                        source: "../templates/" + modelData + ".qml"
                        onLoaded: {
                            item.width = Qt.binding(() => width)
                            item.title = modelData.split("_").slice(-2).join(" ")
                            item.detail = modelData
                        }
                    }
                }
            }
            Row {
                spacing: Skin.sizes["Size_Spacing"]
                Repeater {
                    model: root.breadcrumbKeys
                    Loader {
                        required property string modelData
                        objectName: "gallery_" + modelData
                        source: "../templates/" + modelData + ".qml"
                        onLoaded: item.text = modelData
                    }
                }
            }
        }
    }
}
