import QtQuick
import QtQuick.Controls
import Corvane.Views

// Sign-in: user name, password, the sign-in button, and the links to Facebook and to the
// registration.
SigninPageBase {
    id: signinPage
    objectName: "signinPage"

    SizeStates { id: sizeStates; page: signinPage }

    Flickable {
        anchors.fill: parent
        contentHeight: mainGrid.height + 2 * SkinValues.spacing
        clip: true

        Column {
            id: mainGrid
            objectName: "mainGrid"
            x: (signinPage.width - width) / 2
            y: SkinValues.spacing
            width: sizeStates.formWidth
            spacing: SkinValues.spacing

            Text {
                objectName: "TitleText"
                text: qsTr("Sign in")
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody * 1.8
            }
            FormField {
                id: username
                objectName: "TxtUsername"
                width: parent.width
                label: qsTr("User name")
                error: signinPage.usernameError
            }
            FormField {
                id: password
                objectName: "TxtPassword"
                width: parent.width
                label: qsTr("Password")
                password: true
                error: signinPage.passwordError
            }
            Button {
                objectName: "BtnSignin"
                text: qsTr("Sign in")
                onClicked: signinPage.Signin_Click(username.text, password.text)
            }
            LinkButton {
                objectName: "BtnFacebookSignin"
                text: qsTr("Sign in with Facebook")
                onClicked: signinPage.FacebookSignin_Click()
            }
            LinkButton {
                objectName: "BtnRegister"
                text: qsTr("Create an account")
                onClicked: signinPage.Register_Click()
            }
        }
    }
}
