import QtQuick
import QtTest
import Corvane.Views

TestCase {
    id: testCase
    name: "PlaybackStatusControls"
    when: windowShown

    Component { id: footerControl; FooterPlaybackStatusControl {} }
    Component { id: headerControl; HeaderPlaybackStatusControll {} }

    // The test case itself is not visible: controls go on the window's content to be seen.
    function shownParent() { return testCase.Window.window.contentItem }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_states_data() {
        const rows = [
            { tag: "stopped hides ring and text", state: 200, stateName: "HidenState", ring: false, text: "" },
            { tag: "connecting turns the ring and names it", state: 201, stateName: "ConnectingState", ring: true, text: "Connecting…" },
            { tag: "buffering turns the ring and names it", state: 202, stateName: "BufferingState", ring: true, text: "Buffering…" },
            { tag: "playing names it without a ring", state: 203, stateName: "PlayingState", ring: false, text: "Playing" },
            { tag: "paused names it without a ring", state: 204, stateName: "PausedState", ring: false, text: "Paused" },
            { tag: "an unknown state shows nothing", state: 207, stateName: "", ring: false, text: "" }
        ]
        const result = []
        for (const row of rows) {
            for (const kind of ["footer", "header"]) {
                const copy = Object.assign({}, row)
                copy.tag = kind + ": " + row.tag
                copy.kind = kind
                result.push(copy)
            }
        }
        return result
    }

    function test_states(data) {
        const control = createTemporaryObject(data.kind === "footer" ? footerControl : headerControl, shownParent())
        verify(control)
        // Reach every state from another one, the way a player moves.
        control.playerState = data.state === 201 ? 203 : 201
        control.playerState = data.state
        const ring = findByName(control, "progressRing")
        const text = findByName(control, "statusTextBlock")
        verify(ring && text)
        compare(control.stateName, data.stateName)
        compare(ring.visible, data.ring)
        compare(ring.running, data.ring)
        compare(text.visible, data.text !== "")
        if (data.text !== "")
            compare(text.text, data.text)
    }

    function test_startsHidden() {
        const control = createTemporaryObject(footerControl, shownParent())
        compare(findByName(control, "progressRing").visible, false)
        compare(findByName(control, "statusTextBlock").visible, false)
    }
}
