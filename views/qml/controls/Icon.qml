import QtQuick
import QtQuick.Shapes
import Corvane.Views

// An icon of the skin, drawn from its path data (24 x 24 grid) and tinted.
Item {
    id: root

    property string iconKey
    property string pathData: Skin.icons[root.iconKey] ?? ""
    property color color: Skin.colors["Color_Foreground"]

    implicitWidth: Skin.sizes["Size_Icon"]
    implicitHeight: Skin.sizes["Size_Icon"]

    Shape {
        id: shape
        objectName: "iconShape"
        width: 24
        height: 24
        scale: Math.min(root.width, root.height) / 24
        transformOrigin: Item.TopLeft
        ShapePath {
            fillColor: root.color
            strokeWidth: -1
            strokeColor: "transparent"
            PathSvg { path: root.pathData }
        }
    }
}
