import QtQuick
import QtQuick.Controls
import Corvane.Views

// A labelled input of the account forms with its error line under it. A password field
// never shows what is typed.
Column {
    id: field

    property alias label: caption.text
    property alias text: input.text
    property alias input: input
    property string error
    property bool password: false

    signal edited(string text)

    spacing: 4

    Text {
        id: caption
        color: SkinValues.foreground
        font.pixelSize: SkinValues.fontBody
    }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        width: field.width
        echoMode: field.password ? TextInput.Password : TextInput.Normal
        color: SkinValues.foreground
        onTextEdited: field.edited(text)
    }
    Text {
        objectName: field.objectName + "Error"
        width: field.width
        visible: text.length > 0
        text: field.error
        wrapMode: Text.Wrap
        color: "#d13438"
        font.pixelSize: SkinValues.fontBody * 0.9
    }
}
