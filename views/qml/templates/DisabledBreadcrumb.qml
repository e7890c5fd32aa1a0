import QtQuick
import QtQuick.Controls
import Corvane.Views

ToolButton {
    objectName: "DisabledBreadcrumb"
    enabled: false
    font.pixelSize: Skin.sizes["Size_FontBody"]
    Accessible.name: text
}
