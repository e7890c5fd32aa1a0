import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Views

// The app's one window; the main page fills it. The application object shows it once the
// start-up is done.
ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"

    title: "Corvane"
    minimumWidth: 360
    minimumHeight: 480
    width: 1024
    height: 720
    visible: false

    Material.theme: Skin.dark ? Material.Dark : Material.Light
    Material.accent: Skin.colors["Color_Accent"]
    color: Skin.colors["Color_Background"]

    Item {
        id: rootFrame
        objectName: "rootFrame"
        anchors.fill: parent

        MainPage {
            anchors.fill: parent
        }
    }
}
