/*
 * Feeds value converters with typed, plain, missing and unknown inputs and compares what comes
 * back. Two outcomes are kept apart throughout: an invalid QVariant, called unset here, for input
 * the converter does not take, and a zero value for input it takes but whose result was never set.
 * Each test makes its own converters, sets only the results it needs and then converts, so no
 * state passes between tests. The data functions feed the test of the same name, one row for each
 * call.
 */
#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "views/converters/BoolToValueConverter.h"
#include "views/converters/FromBoolToVisibilityConverter.h"
#include "views/converters/FromControllerStateToValueConverter.h"
#include "views/converters/FromDownloaderStateToValueConverter.h"
#include "views/converters/FromIntRangeToValueConverter.h"
#include "views/converters/FromIntToStringConverter.h"
#include "views/converters/FromMediaTypeToVisibilityConverter.h"
#include "views/converters/FromNullToDoubleConverter.h"
#include "views/converters/FromPlaybackStateToVisibilityConverter.h"
#include "views/converters/FromRecordingStateToArrowBackgroundConverter.h"
#include "views/converters/FromRecordingStateToValueConverter.h"
#include "views/converters/FromStringNullOrEmptyToVisibilityConverter.h"
#include "views/converters/FromStringToVisibilityConverter.h"
#include "views/converters/FromUnitTypeToVisibilityConverter.h"
#include "views/converters/FromVisibilityToIntConverter.h"
#include "views/converters/IntToValueConverterWithParameter.h"

#include <QColor>
#include <QTest>

using namespace Corvane::Views;
using namespace Corvane::Common;

namespace {

// Wraps the value with its enumeration type. The tests use it both as an expected result and as a
// setter's argument, next to the bare numbers that markup would give.
QVariant visibility(Visibility::Value value)
{
    return QVariant::fromValue(value);
}

} // namespace

class TestGenericConverters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the value for true is set in boolToValue(), to 1, which comes back as Collapsed. The
    // row with the number 1 shows that the type of the input decides: it is not read as true.
    void boolToValue_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("output");
        QTest::newRow("true gives its value") << QVariant(true) << visibility(Visibility::Collapsed);
        QTest::newRow("false never set gives the zero value Visible") << QVariant(false) << visibility(Visibility::Visible);
        QTest::newRow("a number is no Boolean: unset") << QVariant(1) << QVariant();
        QTest::newRow("none: unset") << QVariant() << QVariant();
    }
    void boolToValue()
    {
        QFETCH(QVariant, input);
        QFETCH(QVariant, output);
        FromBoolToVisibilityConverter converter;
        // Markup hands the visibility as a number.
        converter.SetValueForTrue(1);
        QCOMPARE(converter.Convert(input, {}), output);
    }

    // Going back, the input is compared with the value for true and the answer is a Boolean in
    // each row. Even a missing input gives false, not unset as in boolToValue().
    void boolConvertBack_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<bool>("result");
        QTest::newRow("equal to the true value") << visibility(Visibility::Collapsed) << true;
        QTest::newRow("the same number from markup") << QVariant(1) << true;
        QTest::newRow("equal to the false value") << visibility(Visibility::Visible) << false;
        QTest::newRow("none") << QVariant() << false;
    }
    void boolConvertBack()
    {
        QFETCH(QVariant, input);
        QFETCH(bool, result);
        FromBoolToVisibilityConverter converter;
        converter.SetValueForTrue(visibility(Visibility::Collapsed));
        QCOMPARE(converter.ConvertBack(input, {}), QVariant(result));
    }

    // FromNullToDoubleConverter has no way back: the call must leave exactly one message and an
    // invalid QVariant. The capture is made first so that it is listening when the message comes.
    void missingConvertBackLogsAndGivesUnset()
    {
        Corvane::Tests::DiagnosticCapture capture;
        FromNullToDoubleConverter converter;
        QCOMPARE(converter.convertBack(QVariant(1.0)), QVariant());
        QCOMPARE(capture.shortTexts().size(), 1);
    }

    void nullAndStringFamilies()
    {
        FromNullToDoubleConverter null;
        // The text "0.5" must come back as the number 0.5. The value for null is never set and so
        // gives 0.0, and the input 3 counts only for not being null.
        null.SetValueForNotNull(QStringLiteral("0.5"));
        QCOMPARE(null.Convert(QVariant(), {}), QVariant(0.0));
        QCOMPARE(null.Convert(QVariant(3), {}), QVariant(0.5));

        // Only the value for empty text is set, so "x" falls to the zero value Visible. Reversing
        // swaps the two results: the empty text, Collapsed before, then gives Visible.
        FromStringNullOrEmptyToVisibilityConverter empty;
        empty.SetValueForIsNullOrEmpty(visibility(Visibility::Collapsed));
        QCOMPARE(empty.Convert(QStringLiteral(""), {}), visibility(Visibility::Collapsed));
        QCOMPARE(empty.Convert(QStringLiteral("x"), {}), visibility(Visibility::Visible));
        empty.SetIsReverse(true);
        QCOMPARE(empty.Convert(QStringLiteral(""), {}), visibility(Visibility::Visible));

        // The match heeds case: "Radio" is not "radio" and gets the second value, Collapsed. That
        // second value also serves any text that matches neither, as "episode" shows, while a
        // missing input gives unset instead of this fallback.
        FromStringToVisibilityConverter text;
        text.SetStringValue1(QStringLiteral("radio"));
        text.SetStringValue2(QStringLiteral("podcast"));
        text.SetValueForStringValue1(visibility(Visibility::Visible));
        text.SetValueForStringValue2(visibility(Visibility::Collapsed));
        QCOMPARE(text.Convert(QStringLiteral("radio"), {}), visibility(Visibility::Visible));
        QCOMPARE(text.Convert(QStringLiteral("Radio"), {}), visibility(Visibility::Collapsed));
        QCOMPARE(text.Convert(QStringLiteral("episode"), {}), text.Convert(QStringLiteral("podcast"), {}));
        QCOMPARE(text.Convert(QVariant(), {}), QVariant());
    }

    void intFamilies()
    {
        // Both numbers are 5 on purpose, to pin the order: the first match wins and "second" is
        // never given. 6 matches neither and takes the other value; a missing input is unset, not
        // "other".
        FromIntToStringConverter ints;
        ints.SetIntValue1(5);
        ints.SetIntValue2(5);
        ints.SetValueForIntValue1(QStringLiteral("first"));
        ints.SetValueForIntValue2(QStringLiteral("second"));
        ints.SetValueForIntValueOther(QStringLiteral("other"));
        QCOMPARE(ints.Convert(5, {}), QVariant(QStringLiteral("first")));
        QCOMPARE(ints.Convert(6, {}), QVariant(QStringLiteral("other")));
        QCOMPARE(ints.Convert(QVariant(), {}), QVariant());

        // The parameter picks the rule and arrives as text: with "2" the input 4 is compared with
        // the second rule's 4, giving "yes", where the first rule's 2 would give "no". The input 3
        // equals neither number, so it gives "no" without a parameter.
        IntToValueConverterWithParameter rules;
        rules.SetValueForRule1(2);
        rules.SetValueForRule2(4);
        rules.SetValueForEquals(QStringLiteral("yes"));
        rules.SetValueForNotEquals(QStringLiteral("no"));
        QCOMPARE(rules.Convert(4, QStringLiteral("2")), QVariant(QStringLiteral("yes")));
        QCOMPARE(rules.Convert(3, {}), QVariant(QStringLiteral("no")));

        // The value for Visible is never set and so comes back as 0.
        FromVisibilityToIntConverter fromVisibility;
        fromVisibility.SetValueForCollapsed(7);
        QCOMPARE(fromVisibility.Convert(visibility(Visibility::Visible), {}), QVariant(0));
        QCOMPARE(fromVisibility.Convert(visibility(Visibility::Collapsed), {}), QVariant(7));
    }

    void ranges()
    {
        FromIntRangeToValueConverter converter;
        // The ranges are lists of members and they overlap at 3, where the first range wins with
        // Collapsed. 4 is only in the second and gives Visible; 9 is in neither and gives unset.
        // The text "3" is not read as a number and is unset too.
        converter.SetFirstRange({1, 2, 3});
        converter.SetSecondRange({3, 4});
        converter.SetValueForFirstRange(visibility(Visibility::Collapsed));
        converter.SetValueForSecondRange(visibility(Visibility::Visible));
        QCOMPARE(converter.Convert(3, {}), visibility(Visibility::Collapsed));
        QCOMPARE(converter.Convert(4, {}), visibility(Visibility::Visible));
        QCOMPARE(converter.Convert(9, {}), QVariant());
        QCOMPARE(converter.Convert(QStringLiteral("3"), {}), QVariant());
    }

    // Each input goes through both converters, and an invalid QVariant in a column means that
    // converter must refuse it. So 203 is a state to the playback converter and nothing to the
    // recording one, and 307 the other way round. 205 and 308 are refused by both.
    void stateFamilies_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("playback");
        QTest::addColumn<QVariant>("recording");
        QTest::newRow("playing as the enumeration") << QVariant::fromValue(ShadowPlayerState::PLAYING)
                                                    << visibility(Visibility::Collapsed) << QVariant();
        QTest::newRow("playing as a plain number") << QVariant(203) << visibility(Visibility::Collapsed) << QVariant();
        QTest::newRow("205 is no player state") << QVariant(205) << QVariant() << QVariant();
        QTest::newRow("tagging 307") << QVariant(307) << QVariant() << QVariant(QStringLiteral("tagging"));
        QTest::newRow("308 is no recorder state") << QVariant(308) << QVariant() << QVariant();
        QTest::newRow("none") << QVariant() << QVariant() << QVariant();
    }
    void stateFamilies()
    {
        QFETCH(QVariant, input);
        QFETCH(QVariant, playback);
        QFETCH(QVariant, recording);
        FromPlaybackStateToVisibilityConverter playbackConverter;
        // Given as a number, as markup would, and expected back as Collapsed.
        playbackConverter.SetValueForPlaying(1);
        FromRecordingStateToValueConverter recordingConverter;
        recordingConverter.SetValueForTagging(QStringLiteral("tagging"));
        QCOMPARE(playbackConverter.Convert(input, {}), playback);
        QCOMPARE(recordingConverter.Convert(input, {}), recording);
    }

    void kindFamilies()
    {
        FromUnitTypeToVisibilityConverter unit;
        // The number 3 must give the same result as UnitType::LOCAL, while 4 gives unset.
        unit.SetValueForLocalType(1);
        QCOMPARE(unit.Convert(QVariant::fromValue(UnitType::LOCAL), {}), visibility(Visibility::Collapsed));
        QCOMPARE(unit.Convert(3, {}), visibility(Visibility::Collapsed));
        QCOMPARE(unit.Convert(4, {}), QVariant());
        // Nothing is set on this converter, so 2, a kind it knows, gives the zero value Visible,
        // and 3 gives unset.
        FromMediaTypeToVisibilityConverter media;
        QCOMPARE(media.Convert(2, {}), visibility(Visibility::Visible));
        QCOMPARE(media.Convert(3, {}), QVariant());
        // The colour is set as text, alpha first, and must come back as a colour. For 300 no
        // colour was set, so the result holds no valid one.
        FromRecordingStateToArrowBackgroundConverter brush;
        brush.SetValueForRecordandcut(QStringLiteral("#FFD32F2F"));
        QCOMPARE(brush.Convert(305, {}).value<QColor>(), QColor::fromString("#FFD32F2F"));
        QVERIFY(!brush.Convert(300, {}).value<QColor>().isValid());
    }

    // Stricter than stateFamilies(): here a plain 401 is refused although it is the number of
    // DOWNLOADING, and so is a state of another enumeration. A state of the right type that does
    // not match gives the other value, "idle", not unset.
    void downloaderAndControllerStatesNeedTheirType_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("output");
        QTest::newRow("the state itself") << QVariant::fromValue(ShadowDownloaderState::DOWNLOADING) << QVariant(QStringLiteral("busy"));
        QTest::newRow("another state") << QVariant::fromValue(ShadowDownloaderState::PAUSED) << QVariant(QStringLiteral("idle"));
        QTest::newRow("a plain number of the state gives unset") << QVariant(401) << QVariant();
        QTest::newRow("a state of another machine gives unset") << QVariant::fromValue(ShadowPlayerState::STOPPED) << QVariant();
        QTest::newRow("none") << QVariant() << QVariant();
    }
    void downloaderAndControllerStatesNeedTheirType()
    {
        QFETCH(QVariant, input);
        QFETCH(QVariant, output);
        FromDownloaderStateToValueConverter converter;
        // The state to match may be set as a number; only the input of Convert() must carry the
        // type.
        converter.SetDownloaderState(401);
        converter.SetValueForDownloaderState(QStringLiteral("busy"));
        converter.SetValueForOther(QStringLiteral("idle"));
        QCOMPARE(converter.Convert(input, {}), output);
    }

    // The typed calls are the way in for plain numbers. convertDownloaderState(401) matches the
    // state set and gives true, 400 gives the other value, false. For the controller 103 is
    // STARTED: the typed call gives "on", while Convert() with the same plain 103 gives unset.
    void typedOverloadTakesMarkupNumbers()
    {
        FromDownloaderStateToValueConverter downloader;
        downloader.SetDownloaderState(401);
        downloader.SetValueForDownloaderState(true);
        downloader.SetValueForOther(false);
        QCOMPARE(downloader.convertDownloaderState(401), QVariant(true));
        QCOMPARE(downloader.convertDownloaderState(400), QVariant(false));
        FromControllerStateToValueConverter controller;
        controller.SetControllerState(static_cast<int>(ControllerState::STARTED));
        controller.SetValueForControllerState(QStringLiteral("on"));
        QCOMPARE(controller.Convert(QVariant::fromValue(ControllerState::STARTED), {}), QVariant(QStringLiteral("on")));
        QCOMPARE(controller.convertControllerState(103), QVariant(QStringLiteral("on")));
        QCOMPARE(controller.Convert(103, {}), QVariant());
    }
};

CORVANE_TEST_MAIN(TestGenericConverters)
#include "tst_GenericConverters.moc"
