import QtQuick
import Corvane.Views

// What a banner control shows: its content as a card over the whole control.
WebContent {
    required property DialogControl control

    objectName: "webViewContainer"
    width: control.width
    height: control.height
    source: control.dialogControlSource
}
