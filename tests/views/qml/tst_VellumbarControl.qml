import QtQuick
import QtTest
import Corvane.Views

TestCase {
    id: testCase
    name: "VellumbarControl"
    when: windowShown

    Component {
        id: backdrop
        VellumbarControl { width: 200; height: 100 }
    }
    Component {
        id: backdropState
        QtObject {
            property int backgroundSkinVisibility: Visibility.Visible
            property real opacityOption: 0.1
            property string backgroundLogo: ""
        }
    }

    // The test case itself is not visible: controls go on the window's content to be seen.
    function shownParent() { return testCase.Window.window.contentItem }

    function image(control) {
        for (let i = 0; i < control.children.length; ++i) {
            if (control.children[i].objectName === "vellumbarImage")
                return control.children[i]
        }
        return null
    }

    function test_withoutAStateNothingShows() {
        const control = createTemporaryObject(backdrop, shownParent())
        compare(control.visible, false)
    }

    function test_showsThePictureAtTheStatesOpacity_data() {
        return [
            { tag: "a packaged picture as it is", logo: "qrc:/Assets/Square150x150Logo.scale-100.png", source: "qrc:/Assets/Square150x150Logo.scale-100.png" },
            { tag: "a remote cover through the image provider", logo: "https://covers.example/a.jpg", source: "image://remote/https://covers.example/a.jpg" },
            { tag: "no picture", logo: "", source: "" }
        ]
    }
    function test_showsThePictureAtTheStatesOpacity(data) {
        // This engine has no provider for remote pictures; the address is what counts.
        if (data.source.startsWith("image://remote/"))
            ignoreWarning(new RegExp("Invalid image provider"))
        const state = createTemporaryObject(backdropState, testCase, { backgroundLogo: data.logo, opacityOption: 0.1 })
        const control = createTemporaryObject(backdrop, shownParent(), { componentState: state })
        compare(control.visible, true)
        compare(image(control).source.toString(), data.source)
        compare(image(control).opacity, 0.1)
        if (data.source.startsWith("image://remote/"))
            tryCompare(image(control), "status", Image.Error)
        state.opacityOption = 1.0
        compare(image(control).opacity, 1.0)
        // Gone, and a frame drawn without it, before the window closes: the picture's node and
        // texture left from between two frames would never be freed.
        control.destroy()
        waitForRendering(shownParent())
    }

    function test_followsTheStatesVisibility() {
        const state = createTemporaryObject(backdropState, testCase)
        const control = createTemporaryObject(backdrop, shownParent(), { componentState: state })
        compare(control.visible, true)
        state.backgroundSkinVisibility = Visibility.Collapsed
        compare(control.visible, false)
        state.backgroundSkinVisibility = Visibility.Visible
        compare(control.visible, true)
    }
}
