import QtQuick
import QtQuick.Controls
import Corvane.Views

// The terms of service, with the accept and decline buttons that return to the registration.
TOSPageBase {
    id: tosPage
    objectName: "tosPage"

    SizeStates { id: sizeStates; page: tosPage }

    Column {
        id: mainGrid
        objectName: "mainGrid"
        x: (tosPage.width - width) / 2
        y: SkinValues.spacing
        width: sizeStates.formWidth
        spacing: SkinValues.spacing

        Text {
            text: qsTr("Terms of service")
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody * 1.8
        }
        Text {
            objectName: "TOSBody"
            width: parent.width
            wrapMode: Text.Wrap
            color: SkinValues.foreground
            font.pixelSize: SkinValues.fontBody
            text: qsTr("You may use the service for your own listening and recording. "
                       + "Recordings are for your private use only. Keep your password to yourself; "
                       + "the service may close accounts that are misused.")
        }
        Row {
            spacing: SkinValues.spacing
            Button {
                objectName: "BtnAccept"
                text: qsTr("Accept")
                onClicked: tosPage.Accept_Click()
            }
            Button {
                objectName: "BtnDecline"
                text: qsTr("Decline")
                onClicked: tosPage.Decline_Click()
            }
        }
    }
}
