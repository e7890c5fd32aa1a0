import QtQuick
import QtQuick.Controls
import Corvane.Views

// Registration: the form, the server's captcha with its reload link, the terms and the two
// buttons. The inputs write the page's form; submit and reload wait while a request runs.
RegisterPageBase {
    id: registerPage
    objectName: "registerPage"

    SizeStates { id: sizeStates; page: registerPage }

    Flickable {
        anchors.fill: parent
        contentHeight: mainGrid.height + 2 * SkinValues.spacing
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: mainGrid
            objectName: "mainGrid"
            x: (registerPage.width - width) / 2
            y: SkinValues.spacing
            width: sizeStates.formWidth
            spacing: SkinValues.spacing

            Text {
                objectName: "TitleText"
                text: qsTr("Create an account")
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * 1.8
            }
            FormField {
                objectName: "TxtUsername"
                width: parent.width
                label: qsTr("User name")
                text: registerPage.username
                error: registerPage.usernameError
                onEdited: (value) => registerPage.username = value
            }
            FormField {
                objectName: "TxtEmail"
                width: parent.width
                label: qsTr("E-mail address")
                text: registerPage.email
                error: registerPage.emailError
                onEdited: (value) => registerPage.email = value
            }
            FormField {
                objectName: "TxtPassword"
                width: parent.width
                label: qsTr("Password")
                password: true
                text: registerPage.password
                error: registerPage.passwordError
                onEdited: (value) => registerPage.password = value
            }
            FormField {
                objectName: "TxtPasswordRepeat"
                width: parent.width
                label: qsTr("Repeat the password")
                password: true
                text: registerPage.passwordRepeat
                onEdited: (value) => registerPage.passwordRepeat = value
            }
            Row {
                spacing: SkinValues.spacing
                Rectangle {
                    width: 200; height: 70
                    color: Skin.colors["Color_Surface"]
                    radius: SkinValues.radius
                    Image {
                        objectName: "ImgCaptcha"
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        cache: false
                        source: registerPage.captchaSource
                    }
                }
                LinkButton {
                    objectName: "BtnReloadCaptcha"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: !registerPage.busy
                    text: qsTr("New captcha")
                    onClicked: registerPage.ReloadCaptcha_Click()
                }
            }
            FormField {
                objectName: "TxtCaptcha"
                width: parent.width
                label: qsTr("The text in the picture")
                text: registerPage.captchaSolution
                error: registerPage.captchaError
                onEdited: (value) => registerPage.captchaSolution = value
            }
            Row {
                spacing: 4
                CheckBox {
                    objectName: "TOSAcceptedCheckBox"
                    palette.text: SkinValues.foreground
                    checked: registerPage.tosAccepted
                    onToggled: registerPage.tosAccepted = checked
                }
                Text {
                    objectName: "TOSText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("I accept the")
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody
                }
                LinkButton {
                    objectName: "TOSLink"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("terms of service")
                    onClicked: registerPage.TOS_Click()
                }
            }
            Text {
                objectName: "TOSError"
                width: parent.width
                visible: text.length > 0
                text: registerPage.tosError
                wrapMode: Text.Wrap
                color: "#d13438"
                font.pixelSize: SkinValues.fontBody * 0.9
            }
            Row {
                spacing: SkinValues.spacing
                Button {
                    objectName: "BtnSubmit"
                    enabled: !registerPage.busy
                    text: qsTr("Create the account")
                    onClicked: registerPage.Submit_Click()
                }
                Button {
                    objectName: "BtnCancel"
                    text: qsTr("Cancel")
                    onClicked: registerPage.Cancel_Click()
                }
            }
        }
    }
}
