import QtQuick
import QtTest
import Corvane.Views

TestCase {
    id: testCase
    name: "StateTriggers"
    when: windowShown

    Component {
        id: page
        Item {
            id: root
            width: 600
            height: 400
            property alias narrow: narrowTrigger.active
            VisualSize_0_Trigger { id: narrowTrigger }
            VisualSize_548_Trigger { id: mediumTrigger }
            StateGroup {
                id: layout
                objectName: "layout"
                states: [
                    State { name: "narrow"; when: narrowTrigger.active },
                    State { name: "medium"; when: mediumTrigger.active }
                ]
            }
            property alias layoutState: layout.state
        }
    }

    function test_stateGroupSwitchesAcross548() {
        const window = testCase.Window.window
        window.width = 600
        const item = createTemporaryObject(page, testCase)
        verify(item)
        tryCompare(item, "layoutState", "medium")
        window.width = 547
        tryCompare(item, "layoutState", "narrow")
        window.width = 548
        tryCompare(item, "layoutState", "medium")
    }

    Component {
        id: everyProperty
        Item {
            StateTrigger { id: plain; isActive: true }
            CompositeStateTrigger {
                id: composite
                operator: CompositeStateTrigger.Or
                stateTriggers: StateTriggerCollection {
                    EqualsStateTrigger { value: 3; equalTo: "3" }
                    NotEqualStateTrigger { value: 1; notEqualTo: 2 }
                    StateTrigger { isActive: false }
                }
            }
            CompareStateTrigger { value: 5; compareTo: "10"; comparison: CompareStateTrigger.LessThan }
            IsNullOrEmptyStateTrigger { value: "" }
            IsFalseStateTrigger { value: false }
            IsTypePresentStateTrigger { typeName: "QString" }
            RegexStateTrigger { value: "abc"; expression: "b"; options: 0 }
            BooleanDataTrigger { dataValue: true; triggerValue: true }
            IntegerDataTrigger { dataValue: 2; triggerValue: 2 }
            StringDataTrigger { dataValue: "a"; triggerValue: "a" }
            PlaybackStateDataTrigger { dataValue: 203; triggerValue: 203 }
            DownloaderStateDataTrigger { dataValue: 401; triggerValue: 401 }
            RecordingStateDataTrigger { dataValue: 305; triggerValue: 305 }
            UnitTypeTrigger { dataValue: 1; triggerValue: 1 }
            VisualSize_Phone_Trigger {}
            VisualSize_720_Trigger {}
            VisualSize_900_Trigger {}
            VisualSize_Phone_Menu_Trigger {}
            VisualSize_Desktop_Menu_Overlay {}
            VisualSize_Desktop_Menu_CompactOverlay {}
            VisualSize_Desktop_Menu_CompactInline {}
            VisualSize_Desktop_Menu_Inline { window: testCase.Window.window }
            FromBoolToVisibilityConverter { valueForTrue: Visibility.Visible; valueForFalse: Visibility.Collapsed }
            FromIntToStringConverter { intValue1: 1; intValue2: 2; valueForIntValue1: "a"; valueForIntValue2: "b"; valueForIntValueOther: "c" }
            FromStringToVisibilityConverter { stringValue1: "x"; stringValue2: "y"; valueForStringValue1: 0; valueForStringValue2: 1 }
            FromStringNullOrEmptyToVisibilityConverter { isReverse: true; valueForIsNullOrEmpty: 1; valueForNotNullOrEmpty: 0 }
            FromIntRangeToValueConverter { firstRange: [1, 2]; secondRange: [3]; valueForFirstRange: 0; valueForSecondRange: 1 }
            IntToValueConverterWithParameter { valueForRule1: 1; valueForRule2: 2; valueForEquals: true; valueForNotEquals: false }
            FromDownloaderStateToValueConverter { downloaderState: 401; valueForDownloaderState: 1; valueForOther: 0 }
            FromControllerStateToValueConverter { controllerState: 103; valueForControllerState: 1; valueForOther: 0 }
            FromRecordingStateToArrowBackgroundConverter { valueForTagging: "red" }
            FromPlaybackStateToOpacityConverter { valueForPlaying: 1 }
            FromUnitTypeToVisibilityConverter { valueForRadioType: 0 }
            FromMediaTypeToVisibilityConverter { valueForVideoType: 0 }
            FromNullToDoubleConverter { valueForNull: 0.5; valueForNotNull: 1 }
            FromVisibilityToIntConverter { valueForVisible: 1; valueForCollapsed: 0 }
            ItemSelectionModel { itemRole: "item"; tiles: false }
            AdaptiveTrigger { minWindowWidth: 1; minWindowHeight: 1; window: testCase.Window.window }
            DeviceFamilyStateTrigger { deviceFamily: DeviceFamilyStateTrigger.Desktop }
            FullScreenModeTrigger { isFullScreen: false; window: testCase.Window.window }
            HostedStateTrigger { isHosted: HostedStateTrigger.NotHosted }
            InputTypeTrigger { pointerType: InputTypeTrigger.Mouse; targetElement: parent }
            NetworkConnectionStateTrigger { connectionState: NetworkConnectionStateTrigger.Disconnected }
            OrientationStateTrigger { orientation: OrientationStateTrigger.Landscape }
            UserHandPreferenceStateTrigger { handPreference: UserHandPreferenceStateTrigger.LeftHanded }
            UserInteractionModeTrigger { interactionMode: UserInteractionModeTrigger.Touch; window: testCase.Window.window }
            Item {
                CorvaneAP.intState: 2
                TitleBarAP.backgroundColor: Skin.colors["Color_Background"]
            }
            property bool plainActive: plain.active
            property bool compositeActive: composite.active
        }
    }

    function test_markupAssignsEveryProperty() {
        const item = createTemporaryObject(everyProperty, testCase)
        verify(item)
        verify(item.plainActive)
        verify(item.compositeActive)
    }

    Component {
        id: converterUse
        Item {
            property var conv: FromPlaybackStateToVisibilityConverter { valueForPlaying: Visibility.Collapsed }
            property var down: FromDownloaderStateToValueConverter { downloaderState: 401; valueForDownloaderState: "busy"; valueForOther: "idle" }
        }
    }

    function test_convertersFromMarkup() {
        const item = createTemporaryObject(converterUse, testCase)
        compare(item.conv.convert(203), Visibility.Collapsed)
        compare(item.conv.convert(205), undefined)
        compare(item.down.convertDownloaderState(401), "busy")
        compare(item.down.convert(401), undefined)
    }
}
