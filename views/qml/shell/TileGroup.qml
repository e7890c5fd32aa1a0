import QtQuick
import Corvane.Views

// One group of the dashboard: its title, then its tiles in rows.
Column {
    id: root

    required property string title
    required property var items
    required property var page
    property bool local: false

    spacing: SkinValues.spacing / 2

    Text {
        objectName: "groupTitle"
        text: root.local ? "" : root.title
        visible: text.length > 0
        color: SkinValues.foreground
        font.pixelSize: SkinValues.fontBody * 1.2
        font.bold: true
    }
    Flow {
        width: root.width
        Repeater {
            model: root.items
            delegate: DashboardTile {
                page: root.page
                local: root.local
            }
        }
    }
}
