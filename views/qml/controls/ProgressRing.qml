import QtQuick
import QtQuick.Controls
import Corvane.Views

// A busy ring that exists only while it runs and shows. The style spins and fades its ring with
// animators, which only a rendered frame moves on: one left fading when the window stops
// rendering (unmapped, minimised) never ends and ticks the UI thread at the frame rate for as
// long as the window stays hidden. Made and dropped whole, the ring never fades.
// In a window that has not drawn yet the ring keeps its place but turns from the frame after
// the first: the UI thread waits for a window's first frame, and the ring's texture, shaders
// and animation frames would add to that wait (the start's "Signing in..." pane).
Item {
    id: root

    property bool running: false

    implicitWidth: ring.item ? ring.item.implicitWidth : 0
    implicitHeight: ring.item ? ring.item.implicitHeight : 0

    Loader {
        id: ring
        anchors.fill: parent
        active: root.running && root.visible
        sourceComponent: BusyIndicator {
            id: busy
            objectName: "progressRingSpinner"
            running: firstFrame.shown
            visible: firstFrame.shown
            FirstFrameWatch {
                id: firstFrame
                window: busy.Window.window
            }
        }
    }
}
