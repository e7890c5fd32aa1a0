import QtQuick
import QtQuick.Controls
import Corvane.Views

// A tool button with an icon of the app's set, by key. The picture comes from the "icon"
// provider in the skin's text colour, so the button keeps the style's own label (icon only or
// the text beside it); the desktop's icon theme is not asked, it may lack the names.
ToolButton {
    property string iconKey
    readonly property color iconColor: enabled ? SkinValues.foreground : SkinValues.foregroundSecondary

    icon.color: iconColor
    icon.source: iconKey.length > 0 ? "image://icon/" + iconColor.toString().slice(1) + "/" + iconKey : ""
}
