import QtQuick
import Corvane.Views

// A titled group of the settings page.
Column {
    id: section

    required property string title
    default property alias content: body.data

    width: parent ? parent.width - 2 * SkinValues.spacing : implicitWidth
    spacing: SkinValues.spacing / 2

    Text {
        text: section.title
        color: SkinValues.foreground
        font.pixelSize: SkinValues.fontBody * 1.2
        font.bold: true
    }
    Column {
        id: body
        width: section.width
        spacing: SkinValues.spacing / 2
    }
}
