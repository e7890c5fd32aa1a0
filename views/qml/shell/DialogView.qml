import QtQuick
import QtQuick.Controls
import Corvane.Views

// What the dialog host asks for, one dialog at a time: title, text, an optional text or
// password box, and the buttons. Enter picks the default button, Escape the cancel button.
Dialog {
    id: root
    objectName: "dialogView"

    required property DialogHost host
    property real maxWidth: 400

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    width: Math.min(Math.max(implicitWidth, 280), maxWidth)
    title: host.title
    visible: host.open

    function finishWith(button) {
        if (!host.open)
            return
        const entered = host.input === DialogHost.Password ? passwordBox.text
                      : host.input === DialogHost.Text ? textBox.text : ""
        textBox.text = ""
        passwordBox.text = ""
        host.finish(button, entered)
    }

    onOpened: {
        if (host.input === DialogHost.Text)
            textBox.forceActiveFocus()
        else if (host.input === DialogHost.Password)
            passwordBox.forceActiveFocus()
        else
            contentColumn.forceActiveFocus()
    }

    Column {
        id: contentColumn
        width: parent.width
        spacing: SkinValues.spacing
        focus: true
        Keys.onReturnPressed: root.finishWith(root.host.defaultButton)
        Keys.onEnterPressed: root.finishWith(root.host.defaultButton)
        Keys.onEscapePressed: root.finishWith(root.host.cancelButton)

        Label {
            objectName: "dialogText"
            width: parent.width
            text: root.host.text
            wrapMode: Text.Wrap
        }
        TextField {
            id: textBox
            objectName: "promptTextBox"
            width: parent.width
            visible: root.host.input === DialogHost.Text
            Keys.onReturnPressed: root.finishWith(root.host.defaultButton)
            Keys.onEnterPressed: root.finishWith(root.host.defaultButton)
            Keys.onEscapePressed: root.finishWith(root.host.cancelButton)
        }
        TextField {
            id: passwordBox
            objectName: "promptPasswordBox"
            width: parent.width
            visible: root.host.input === DialogHost.Password
            echoMode: TextInput.Password
            Keys.onReturnPressed: root.finishWith(root.host.defaultButton)
            Keys.onEnterPressed: root.finishWith(root.host.defaultButton)
            Keys.onEscapePressed: root.finishWith(root.host.cancelButton)
        }
    }

    footer: DialogButtonBox {
        Repeater {
            model: root.host.buttons
            Button {
                required property int index
                required property string modelData
                objectName: "dialogButton_" + index
                text: modelData
                highlighted: index === root.host.defaultButton
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
                onClicked: root.finishWith(index)
            }
        }
    }
}
