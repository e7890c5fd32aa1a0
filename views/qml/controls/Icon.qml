import QtQuick
import QtQuick.Shapes
import Corvane.Views

// An icon of the skin, drawn from its path data (24 x 24 grid) and tinted.
IconItem {
    id: root

    color: SkinValues.foreground
    implicitWidth: SkinValues.icon
    implicitHeight: SkinValues.icon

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
