import QtQuick
import QtQuick.Controls
import Corvane.Views

// A flat button whose caption reads as a link, in the skin's accent colour.
Button {
    id: link
    flat: true
    contentItem: Text {
        text: link.text
        color: Skin.colors["Color_Accent"]
        opacity: link.enabled ? 1 : 0.4
        font.pixelSize: SkinValues.fontBody
        verticalAlignment: Text.AlignVCenter
    }
}
