import QtQuick
import QtQuick.Controls

// A busy ring that exists only while it runs and shows. The style spins and fades its ring with
// animators, which only a rendered frame moves on: one left fading when the window stops
// rendering (unmapped, minimised) never ends and ticks the UI thread at the frame rate for as
// long as the window stays hidden. Made and dropped whole, the ring never fades.
Item {
    id: root

    property bool running: false

    implicitWidth: ring.item ? ring.item.implicitWidth : 0
    implicitHeight: ring.item ? ring.item.implicitHeight : 0

    Loader {
        id: ring
        anchors.fill: parent
        active: root.running && root.visible
        sourceComponent: BusyIndicator { running: true }
    }
}
