import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Views

// The developer page: connection and identity values, the partner id, the phone layout switch.
DebugPageBase {
    id: debugPage
    objectName: "debugPage"

    Flickable {
        anchors.fill: parent
        contentHeight: debugColumn.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: debugColumn
            width: parent.width
            padding: SkinValues.spacing
            spacing: SkinValues.spacing / 2

            GridLayout {
                columns: 2
                columnSpacing: SkinValues.spacing
                Repeater {
                    model: [["CorvaneAPI", "API version"], ["UDE", "UDE"], ["DiscoveryServer", "Discovery server"],
                            ["CorvaneServer", "Server"], ["AuthType", "Authentication"], ["Username", "User name"],
                            ["Session", "Session"], ["JID", "JID"], ["UdeSession", "UDE session"],
                            ["user_uuid", "User id"], ["machine_uuid", "Machine id"], ["Config", "Configuration"]]
                    delegate: Text {
                        required property var modelData
                        required property int index
                        Layout.row: index
                        Layout.column: 0
                        text: modelData[1]
                        color: SkinValues.foregroundSecondary
                        font.pixelSize: SkinValues.fontBody
                    }
                }
                Repeater {
                    model: ["CorvaneAPI", "UDE", "DiscoveryServer", "CorvaneServer", "AuthType", "Username", "Session",
                            "JID", "UdeSession", "user_uuid", "machine_uuid", "Config"]
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: modelData
                        Layout.row: index
                        Layout.column: 1
                        text: debugPage.labels[modelData] || ""
                        color: SkinValues.foreground
                        font.pixelSize: SkinValues.fontBody
                    }
                }
            }

            Flow {
                width: parent.width - 2 * SkinValues.spacing
                spacing: SkinValues.spacing / 2
                Button { objectName: "CorvaneServerChange"; text: "Change server" }
                Button { objectName: "CorvaneServerReset"; text: "Reset server" }
                Button { objectName: "DiscoveryServerChange"; text: "Change discovery" }
                Button { objectName: "DiscoveryServerReset"; text: "Reset discovery" }
                Button { objectName: "ConfigReset"; text: "Reset configuration" }
                Button { objectName: "FacebookLogout"; text: "Sign out of the social account" }
            }

            Text {
                objectName: "deviceTypeTextBlock"
                width: parent.width - 2 * SkinValues.spacing
                wrapMode: Text.WordWrap
                text: debugPage.labels["deviceTypeTextBlock"] || ""
                color: SkinValues.foreground
                font.pixelSize: SkinValues.fontBody
            }
            Row {
                spacing: SkinValues.spacing / 2
                Button {
                    objectName: "forcePhoneSimulator"
                    text: "Force the phone layout"
                    onClicked: debugPage.forcePhoneSimulator_Click()
                }
                Button {
                    objectName: "unforcePhoneSimulator"
                    text: "Back to this device's layout"
                    onClicked: debugPage.unforcePhoneSimulator_Click()
                }
            }
            Row {
                spacing: SkinValues.spacing / 2
                Text {
                    objectName: "partnerIdTextBlock"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Partner id"
                    color: SkinValues.foreground
                    font.pixelSize: SkinValues.fontBody
                }
                TextField {
                    id: partnerIdTextBox
                    objectName: "partnerIdTextBox"
                    width: 160
                    text: debugPage.labels["partnerIdTextBox"] || ""
                }
                Button {
                    objectName: "setPartnerIdButton"
                    text: "Set"
                    onClicked: debugPage.SetPartnerIdButton_Click(partnerIdTextBox.text)
                }
            }
        }
    }
}
