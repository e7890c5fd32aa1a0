import QtQuick
import QtQuick.Controls
import Corvane.Views

ToolButton {
    objectName: "EnabledBreadcrumb"
    enabled: true
    font.pixelSize: Skin.sizes["Size_FontBody"]
    Accessible.name: text
}
