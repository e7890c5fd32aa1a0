import QtQuick
import Corvane.Views

// An icon of the set as a picture of the "icon" provider: every placeholder of a page with the
// same key, colour and size shares one cached texture, where an Icon fills a shape of its own.
Image {
    property string iconKey
    property color color: SkinValues.foreground

    source: iconKey.length > 0 ? "image://icon/" + color.toString().slice(1) + "/" + iconKey : ""
    sourceSize.width: width
    sourceSize.height: height
    fillMode: Image.PreserveAspectFit
}
