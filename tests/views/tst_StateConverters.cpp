/*
 * Checks the converters that turn recorder, player, download and quality values into texts,
 * colours, icon paths and visibility. Each test calls Convert(value, parameter) directly and
 * compares the returned QVariant, mostly over a table of numeric states. Colours and icons are
 * compared with the skin from Skin::forObject(nullptr), so a changed palette does not break these
 * tests but a changed key does. The type inside the QVariant matters as well as its number: some
 * converters are given a plain int, others an enum value.
 */
#include "common/ControllerStates.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "views/converters/DownloadButtonContentConverter.h"
#include "views/converters/DownloadTextStateContentConverter.h"
#include "views/converters/EnableDueToRecorsStateConverter.h"
#include "views/converters/FromBufferingStatusToVisibilityConverter.h"
#include "views/converters/FromDownloaderStateToVisibilityConverter.h"
#include "views/converters/FromIntToPathConverter.h"
#include "views/converters/FromPlaybackStatusToColorConverter.h"
#include "views/converters/FromRecordingStateToArrowFillConverter.h"
#include "views/converters/PlayStatusConverter.h"
#include "views/converters/RadioPlayingIconVisibilityConverter.h"
#include "views/converters/RadioRecordingIconVisibilityConverter.h"
#include "views/converters/RecordQualityVisibilityConverter.h"
#include "views/converters/TextDueToRecordStateConverter.h"
#include "views/converters/TextForListViewDueToRecordTypeStateConverter.h"
#include "views/converters/Visibility.h"
#include "views/skin/Skin.h"

#include <QColor>
#include <QTest>

using namespace Corvane::Views;
using namespace Corvane::Common;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Expected results are wrapped once here, because Convert returns a QVariant and QCOMPARE needs
// the same type on both sides.
const QVariant visible = QVariant::fromValue(Visibility::Visible);
const QVariant collapsed = QVariant::fromValue(Visibility::Collapsed);

} // namespace

class TestStateConverters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Active are 301 and 303 to 306; idling (302) and tagging (307) count as inactive like
    // stopped. A null line means that the state has no text in the list view, which is also so for
    // the active state 301.
    void recorderStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("line");
        QTest::newRow("stopped") << 300 << false << QString();
        QTest::newRow("connecting") << 301 << true << QString();
        QTest::newRow("idling") << 302 << false << QString();
        QTest::newRow("waiting to cut") << 303 << true << QStringLiteral("Waiting for next song...");
        QTest::newRow("waiting to continue") << 304 << true << QStringLiteral("Waiting for next song...");
        QTest::newRow("cutting") << 305 << true << QStringLiteral("Recording and cutting songs...");
        QTest::newRow("continuing") << 306 << true << QStringLiteral("Continue recording...");
        QTest::newRow("tagging 307 is not active") << 307 << false << QString();
    }
    void recorderStates()
    {
        QFETCH(int, state);
        QFETCH(bool, active);
        QFETCH(QString, line);
        QCOMPARE(RadioRecordingIconVisibilityConverter().Convert(state, {}), active ? visible : collapsed);
        // This converter is handed the enum type, while the icon and list view converters get the
        // bare int.
        QCOMPARE(TextDueToRecordStateConverter().Convert(QVariant::fromValue(static_cast<ShadowRecorderState>(state)), {}).toString(),
                 active ? QStringLiteral("Stop") : QStringLiteral("Record"));
        // A null line in the table is expected as an empty text.
        QCOMPARE(TextForListViewDueToRecordTypeStateConverter().Convert(state, {}).toString(), line.isNull() ? QString(u""_qs) : line);
        // The expected value is the same for every row: the control stays enabled in each of these
        // states, active or not.
        QCOMPARE(EnableDueToRecorsStateConverter().Convert(state, {}), QVariant(true));
    }

    void recordTextWithoutNumberIsEmpty()
    {
        const QVariant text = TextDueToRecordStateConverter().Convert(QVariant(), {});
        QVERIFY(text.toString().isEmpty());
        // Checked apart from isEmpty() because a null QString is also empty. An input without a
        // number must give an empty text that is not null.
        QVERIFY(!text.toString().isNull());
    }

    void arrowFillComesFromTheSkin()
    {
        const Skin& skin = Skin::forObject(nullptr);
        FromRecordingStateToArrowFillConverter converter;
        // 303 is a waiting state and 306 a recording one, so they take different brushes. A value
        // that is no number falls back to the footer's normal foreground.
        QCOMPARE(converter.Convert(303, {}).value<QColor>(), skin.color(QStringLiteral("Brush_Arrow_Recording_Wait_Background")));
        QCOMPARE(converter.Convert(306, {}).value<QColor>(), skin.color(QStringLiteral("Brush_Arrow_Recording_Active_Background")));
        QCOMPARE(converter.Convert(QStringLiteral("x"), {}).value<QColor>(), skin.color(QStringLiteral("Brush_FooterArea_Foreground_Normal")));
        // For a stopped recorder only a valid colour is required; which one is left open.
        QVERIFY(converter.Convert(300, {}).value<QColor>().isValid());
    }

    // The band is its own upper limit, given as a string: 25 still belongs to "25", and 26 moves
    // on to "50". "0" also takes negatives. 101 has a band of its own, which "100" does not cover,
    // and 102 is hidden by both. A string that is no known band hides even an equal quality, as
    // "60" does with 60.
    void qualityBands_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("shown");
        QTest::newRow("25 shows 25") << QStringLiteral("25") << 25 << true;
        QTest::newRow("25 hides 26") << QStringLiteral("25") << 26 << false;
        QTest::newRow("50 shows 26") << QStringLiteral("50") << 26 << true;
        QTest::newRow("0 shows negatives") << QStringLiteral("0") << -3 << true;
        QTest::newRow("101 shows 101") << QStringLiteral("101") << 101 << true;
        QTest::newRow("100 hides 101") << QStringLiteral("100") << 101 << false;
        QTest::newRow("101 hides 102") << QStringLiteral("101") << 102 << false;
        QTest::newRow("100 hides 102") << QStringLiteral("100") << 102 << false;
        QTest::newRow("an unknown band hides all") << QStringLiteral("60") << 60 << false;
    }
    void qualityBands()
    {
        QFETCH(QString, band);
        QFETCH(int, quality);
        QFETCH(bool, shown);
        QCOMPARE(RecordQualityVisibilityConverter().Convert(quality, band), shown ? visible : collapsed);
    }

    // Here the limits are lower ones: 24 is lowest, while 25 already starts low, 50 high and 75
    // highest. This differs from the bands above, where 25 closes its band. Values outside 0 to
    // 100 take the nearest end, so -1 is lowest and 1000 highest.
    void qualityPaths_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("icon");
        QTest::newRow("-1 is lowest") << -1 << QStringLiteral("ic_cutQuality_lowest");
        QTest::newRow("24 is lowest") << 24 << QStringLiteral("ic_cutQuality_lowest");
        QTest::newRow("25 is low") << 25 << QStringLiteral("ic_cutQuality_low");
        QTest::newRow("50 is high") << 50 << QStringLiteral("ic_cutQuality_high");
        QTest::newRow("75 is highest") << 75 << QStringLiteral("ic_cutQuality_highest");
        QTest::newRow("1000 is highest") << 1000 << QStringLiteral("ic_cutQuality_highest");
    }
    void qualityPaths()
    {
        QFETCH(int, quality);
        QFETCH(QString, icon);
        const QString path = FromIntToPathConverter().Convert(quality, {}).toString();
        // Needed before the comparison: if the icon were missing on both sides, two empty strings
        // would compare equal.
        QVERIFY(!path.isEmpty());
        QCOMPARE(path, Skin::forObject(nullptr).icon(icon));
    }

    // The two flags are independent. Connecting and buffering (201, 202) count as playing but hide
    // the direct view; stopped (200) is not playing yet shows it; paused (204) has neither.
    void playerStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("directShown");
        QTest::newRow("stopped") << 200 << false << true;
        QTest::newRow("connecting") << 201 << true << false;
        QTest::newRow("buffering") << 202 << true << false;
        QTest::newRow("playing") << 203 << true << true;
        QTest::newRow("paused") << 204 << false << false;
    }
    void playerStates()
    {
        QFETCH(int, state);
        QFETCH(bool, playing);
        QFETCH(bool, directShown);
        QCOMPARE(RadioPlayingIconVisibilityConverter().Convert(state, {}), playing ? visible : collapsed);
        const Skin& skin = Skin::forObject(nullptr);
        QCOMPARE(FromPlaybackStatusToColorConverter().Convert(state, {}).value<QColor>(),
                 skin.color(playing ? QStringLiteral("Brush_Station_Foreground_Playing") : QStringLiteral("Brush_Station_Foreground_NotPlaying")));
        FromBufferingStatusToVisibilityConverter buffering;
        // Without a parameter the converter acts as with "direct"; "inverse" swaps the result. For
        // 202 that gives collapsed, collapsed and visible.
        QCOMPARE(buffering.Convert(state, {}), directShown ? visible : collapsed);
        QCOMPARE(buffering.Convert(state, QStringLiteral("direct")), directShown ? visible : collapsed);
        QCOMPARE(buffering.Convert(state, QStringLiteral("inverse")), directShown ? collapsed : visible);
    }

    void playStatusPicturesArePackageAddresses()
    {
        PlayStatusConverter converter;
        // The state "playing" maps to the player_stopped picture and "error" to player_playing.
        // Matching is case-sensitive, so "Playing" gives an empty address.
        QCOMPARE(converter.Convert(QStringLiteral("playing"), {}).toString(), QStringLiteral("qrc:/Images/player_stopped.png"));
        QCOMPARE(converter.Convert(QStringLiteral("error"), {}).toString(), QStringLiteral("qrc:/Images/player_playing.png"));
        QCOMPARE(converter.Convert(QStringLiteral("Playing"), {}).toString(), QString());
    }

    void downloads_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("shown");
        // The button text and the visibility part ways at 402: a paused download can still be
        // cancelled, but its indicator is collapsed as for inactive and finished.
        QTest::newRow("inactive") << 400 << QStringLiteral("Download") << false;
        QTest::newRow("downloading") << 401 << QStringLiteral("Cancel") << true;
        QTest::newRow("paused") << 402 << QStringLiteral("Cancel") << false;
        QTest::newRow("finished") << 404 << QStringLiteral("Download") << false;
    }
    void downloads()
    {
        QFETCH(int, state);
        QFETCH(QString, button);
        QFETCH(bool, shown);
        QCOMPARE(DownloadButtonContentConverter().Convert(state, {}).toString(), button);
        QCOMPARE(FromDownloaderStateToVisibilityConverter().Convert(QVariant::fromValue(static_cast<ShadowDownloaderState>(state)), {}),
                 shown ? visible : collapsed);
        // The same number as a plain int collapses for every row, even for 401, which is visible
        // as an enum. Callers have to pass the ShadowDownloaderState type itself.
        QCOMPARE(FromDownloaderStateToVisibilityConverter().Convert(state, {}), collapsed);
    }

    void transferStatusTexts()
    {
        DownloadTextStateContentConverter converter;
        QCOMPARE(converter.Convert(1, {}).toString(), QStringLiteral("Downloading"));
        QCOMPARE(converter.Convert(32, {}).toString(), QStringLiteral("PausedSystemPolicy"));
        // Numbers without a text, 8 and 0 among them, give an empty string rather than the number.
        QCOMPARE(converter.Convert(8, {}).toString(), QString());
        QCOMPARE(converter.Convert(0, {}).toString(), QString());
    }
};

// No application class is named here, since these tests open no window and load no QML.
CORVANE_TEST_MAIN(TestStateConverters)
#include "tst_StateConverters.moc"
