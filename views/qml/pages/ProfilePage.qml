import QtQuick
import QtQuick.Controls
import Corvane.Views

// The signed-in user's account: the name, the sign-out and the Facebook panels.
ProfilePageBase {
    id: profilePage
    objectName: "profilePage"

    SizeStates { id: sizeStates; page: profilePage }

    Column {
        id: mainGrid
        objectName: "mainGrid"
        x: (profilePage.width - width) / 2
        y: SkinValues.spacing
        width: sizeStates.formWidth
        spacing: SkinValues.spacing

        Text {
            objectName: "TitleText"
            text: qsTr("Your account")
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody * 1.8
        }
        Text {
            objectName: "TxtSignedInAs"
            width: parent.width
            wrapMode: Text.Wrap
            text: profilePage.signedInAs
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
        }
        Button {
            objectName: "BtnSignout"
            text: qsTr("Sign out")
            onClicked: profilePage.Signout_Click()
        }
        Column {
            objectName: "FacebookUnlinkedPanel"
            LinkButton {
                objectName: "BtnLinkFacebook"
                text: qsTr("Link Facebook")
                onClicked: profilePage.LinkFacebook_Click()
            }
        }
        Column {
            objectName: "FacebookLinkedPanel"
            visible: false
            LinkButton {
                objectName: "BtnUnlinkFacebook"
                text: qsTr("Unlink Facebook")
                onClicked: profilePage.UnlinkFacebook_Click()
            }
        }
    }
}
