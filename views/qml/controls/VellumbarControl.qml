import QtQuick
import Corvane.Views

// The backdrop behind the pages: the picture that the playback module's backdrop state names,
// at the state's opacity, while the state shows the backdrop. Remote pictures come through the
// app's image provider. Without a state nothing shows.
Item {
    id: root

    // The backdrop state: backgroundSkinVisibility, opacityOption, backgroundLogo.
    property QtObject componentState: null

    visible: componentState !== null && componentState.backgroundSkinVisibility === Visibility.Visible

    Image {
        objectName: "vellumbarImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        opacity: root.componentState ? root.componentState.opacityOption : 0
        source: {
            const address = root.componentState ? root.componentState.backgroundLogo : ""
            return /^https?:\/\//i.test(address) ? "image://remote/" + address : address
        }
    }
}
