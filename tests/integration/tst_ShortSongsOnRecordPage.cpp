/*
 * Drives the app's main page on a virtual X display while a StreamController records from a local
 * Icecast server into the session's "cut" folder. One data-driven test runs in fixed stages: type
 * the filter, show the empty recordings page, start recording, then send one message that places
 * three songs by byte position. The outcome is read from the view model, from the folder on disk
 * and from the rows drawn on the page. Both data rows share the event server and the programme
 * file, while the session is reopened and the Icecast server and controller are built anew for
 * each.
 */
#include "common/settings/ApplicationSettings.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/TestMain.h"
#include "tests/integration/TrackEventServer.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PageSession.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "views/pages/RecordPage.h"
#include "views/pages/SettingsPage.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using namespace Corvane::Tests::TrackEventWire;
using Common::ApplicationSettings;
using Tests::QuickHarness;

// Statics of one file are initialised in the order they stand, so the temporary home is in place
// before the display starts, and both come before the application object.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// Audio seconds per second once the recorder listens.
constexpr double FeedSpeed = 8;
// The songs of the programme, back to back from the first byte the songs are cut at.
constexpr qint64 FirstSongAt = 32000;
// The id goes into the realignment as the song's ID, and seconds becomes a byte length once the
// station's byte rate is known.
struct Song {
    const char* id;
    double seconds;
    Tags tags;
};
// With a limit of 12 s only the middle song is too short, so a dropped song lies between two kept
// ones.
const Song Songs[] = {{"long-1", 15, {"First", "Alpha", "One", {}}},
                      {"short", 10, {"Short", "Beta", "Two", {}}},
                      {"long-2", 15, {"Third", "Gamma", "Three", {}}}};

// The entity carries no stream address. The streamUid must be the one used in the realignments,
// and the name comes back in the listed rows as "from Short Radio".
std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station(const QString& streamUid)
{
    auto entity = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
    entity->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
    entity->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    entity->data->stream->streamUID = streamUid;
    entity->data->stream->name = QStringLiteral("Short Radio");
    entity->data->stream->streamDisplayType = QStringLiteral("MP3");
    return entity;
}

} // namespace

// The shortest song the recorder keeps, end to end: the filter set on the settings page, a real
// station recorded and cut into songs by the server's track events over a real XMPP server, and
// the songs kept listed on the recordings page with their tags.
class TestShortSongsOnRecordPage : public QObject {
    Q_OBJECT

    Tests::PageSession m_session;
    Tests::TrackEventServer m_events;
    // Holds the generated MP3 that m_programme points to, so it has to live as long as any row
    // still feeds from that file.
    QTemporaryDir m_fixtures;
    QString m_programme;

    // Asked for anew at each use, because every row opens and ends its own session.
    Views::MainPage* page() const { return m_session.page(); }
    QQuickItem* item(const char* name) const { return m_session.harness->find(QString::fromLatin1(name)); }
    ViewModel::RecordingTab::RecordNavigationViewModel* record() const
    {
        return dynamic_cast<ViewModel::RecordingTab::RecordNavigationViewModel*>(
            page()->ViewModelRoot()->NavigationController()->RecordNavigation());
    }

    // The settings page's length box and switch, as a user sets them.
    bool setFilter(bool on, const QString& seconds)
    {
        page()->settingsButton_Click();
        const bool opened = QTest::qWaitFor(
            [this] {
                // Being the current page is not enough: the page counts as open only once its
                // double tap timeout is above zero.
                auto* settings = qobject_cast<Views::SettingsPage*>(page()->FrameView()->CurrentPage());
                return settings && settings->TimeoutForDoubleTapped() > 0;
            },
            10000);
        if (!opened)
            return false;
        // The box takes keys once the window is active and the box has the focus.
        m_session.harness->view().requestActivate();
        if (!QTest::qWaitForWindowActive(&m_session.harness->view()))
            return false;
        auto* box = item("filterShortRecordingsLength");
        box->forceActiveFocus();
        if (!QTest::qWaitFor([box] { return box->hasActiveFocus(); }, 5000))
            return false;
        box->setProperty("text", seconds);
        // The End key moves only the cursor, so the text stays as set, but the box gets a real key
        // event as it would after typing.
        QTest::keyClick(&m_session.harness->view(), Qt::Key_End);
        auto* toggle = item("toggleFilterShortRecordings");
        // A click flips the switch, so it is made only when the state differs; clicking a switch
        // that is already right would turn it the wrong way.
        if (toggle->property("checked").toBool() != on && !m_session.harness->clickSettled([toggle] { return toggle; }))
            return false;
        return QTest::qWaitFor([&] { return toggle->property("checked").toBool() == on; }, 5000);
    }

    // The displayed names of the recordings block, sorted.
    QStringList listed() const
    {
        QStringList names;
        // An entry reads like "Alpha - First from Short Radio". The station is part of it, so a
        // song listed under another station fails the comparison too.
        for (const auto& entry : record()->RecordedViewer()->MixedFilesList()->ItemList())
            names << entry->file->displayName + QStringLiteral(" from ") + entry->file->fileTakenFromResource;
        names.sort();
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        if (!Tests::IcecastServer::toolsPresent() || !Tests::ProsodyServer::toolsPresent())
            QSKIP("icecast2, sox, lame or prosody is not installed");
        ApplicationSettings::InitializeDefaults();
        QVERIFY(m_session.start());
        QString error;
        QVERIFY2(m_events.start(&error), qPrintable(error));
        // The three songs take 40 s together, half of this programme.
        m_programme = Tests::AudioFixtures::makeMp3(m_fixtures.path(), Tests::Mp3Spec{.seconds = 80.0});
        QVERIFY(!m_programme.isEmpty());
    }

    void init()
    {
        m_session.prepare();
        // New folders for each row keep the page empty at the start and let the folder check at
        // the end see this row's files only.
        QVERIFY(m_session.useNewRecordingFolders());
        // What the recorder reports to the catalogue is answered alike.
        Tests::HttpTestRoute report;
        report.body = Tests::FakeCatalogueServer::fixture(QStringLiteral("report.json"));
        m_session.peers.catalogue.setFallback(report);
    }

    // Runs after a failed row as well, so the next row does not start with the old session still
    // open.
    void cleanup() { QVERIFY(m_session.end()); }

    void songsShorterThanTheFilterAreNotKept_data()
    {
        QTest::addColumn<bool>("filterOn");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<bool>("shortKept");
        // The 15 s songs kept show that the typed length, not the default 35 s, is the rule.
        QTest::newRow("filter on at 12 s: the 10 s song is not kept") << true << "12" << false;
        // The same 12 s are typed here, so the switch alone makes the difference between the two
        // rows.
        QTest::newRow("filter off: the 10 s song is kept") << false << "12" << true;
    }
    void songsShorterThanTheFilterAreNotKept()
    {
        QFETCH(bool, filterOn);
        QFETCH(QString, seconds);
        QFETCH(bool, shortKept);
        QVERIFY(m_session.open(1000, 700));
        QVERIFY(setFilter(filterOn, seconds));
        // The settings are kept as text, "12" for the length and "1" or "0" for the switch.
        // Checking them before recording tells a failed input from a failed filter.
        QCOMPARE(ApplicationSettings::MinimumLengthOfRecordedSong(), seconds);
        QCOMPARE(ApplicationSettings::UseMinimumLengthOfRecordedSong(),
                 filterOn ? QStringLiteral("1") : QStringLiteral("0"));

        // The recordings page, empty, shown while the songs come in.
        page()->recordingButton_Click();
        // The first refresh must be done before the rows are counted; otherwise zero rows could
        // just mean that the list has not been loaded yet.
        QVERIFY(QTest::qWaitFor(
            [this] {
                auto* shown = qobject_cast<Views::RecordPage*>(page()->FrameView()->CurrentPage());
                return shown && shown->TimeoutForDoubleTapped() == 300 && record()->FirstTimeRefreshed();
            },
            15000));
        QCOMPARE(record()->RecordedViewer()->MixedFilesList()->rowCount(), 0);

        // The first 12 characters of the row names differ, "filter on at" against "filter off: ",
        // so each row has its own stream ID although both use the same event server.
        const QString streamUid = QStringLiteral("short-") + QString::fromLatin1(QTest::currentDataTag()).left(12);
        Tests::IcecastServer::Options serverOptions;
        serverOptions.intakeFile = m_programme;
        serverOptions.ownSource = true;
        serverOptions.mount = QStringLiteral("/short.mp3");
        Tests::IcecastServer icecast(serverOptions);
        QString error;
        QVERIFY2(icecast.start(&error), qPrintable(error));

        auto reports = std::make_shared<Tests::RecordingReports>();
        // The Icecast URL reaches the controller as a mirror, so the server is started before this
        // point.
        reports->setMirrors({icecast.streamUrl().toString()});
        Controller::Stream::StreamControllerOptions options;
        options.reader.readTimeout = std::chrono::milliseconds(5000);
        options.recordingFolder = m_session.folder("cut");
        options.trackEvents = m_events.manager();
        Controller::Stream::StreamController controller(reports, options);
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), m_session.peers.catalogue.host(),
                                                          station(streamUid), false, nullptr)));
        const auto recorder = controller.Recorder();
        QVERIFY(recorder);
        const qint64 byteRate = recorder->InfoBox()->ByteRate();
        // Song lengths are multiplied by this rate; with zero every song would begin and end at
        // the same byte.
        QVERIFY(byteRate > 0);
        const auto held = [&] {
            return recorder->RingRecorder()->WithRing(
                [](QFile*, const auto& ring) { return ring.CurrentMaxPosition(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(held() > 0, 20000);
        // Sped up only once bytes have arrived. At 16000 bytes per second the songs end 42 s into
        // the ring, which takes a little over 5 s at this speed.
        icecast.setFeedSpeed(FeedSpeed);
        const auto worker = std::dynamic_pointer_cast<Controller::Streaming::StreamXmppWorker>(recorder->XmppWorker());
        QVERIFY(worker);
        // Cutting is switched on before any event is sent, so the recorder is already in that
        // state when the realignments arrive.
        QCoro::waitFor(recorder->ManageRecording(Common::ShadowRecorderState::RECORDANDCUT_WAIT));

        // Once the ring holds the three songs, the server places them by byte counts.
        QJsonArray realignments;
        qint64 at = FirstSongAt;
        for (const Song& song : Songs) {
            // Each song starts at the byte where the one before ends. At 16000 bytes per second
            // the songs would be 32000 to 272000, 272000 to 432000 and 432000 to 672000.
            const qint64 end = at + qint64(song.seconds * byteRate);
            realignments.append(
                realignment(streamUid, QString::fromLatin1(song.id), position(at), position(end), song.tags));
            at = end;
        }
        // After the loop, at is the end of the last song, so the wait covers the audio of all
        // three.
        QTRY_VERIFY_WITH_TIMEOUT(held() > at, 30000);
        m_events.send(messageBody(1, realignments));

        // File names join artist and title with a bare hyphen, while the rows put spaces around it
        // and add the station.
        QStringList expectedFiles{QStringLiteral("Alpha-First.mp3"), QStringLiteral("Gamma-Third.mp3")};
        QStringList expectedRows{QStringLiteral("Alpha - First from Short Radio"),
                                 QStringLiteral("Gamma - Third from Short Radio")};
        if (shortKept) {
            expectedFiles << QStringLiteral("Beta-Short.mp3");
            expectedRows << QStringLiteral("Beta - Short from Short Radio");
        }
        expectedFiles.sort();
        expectedRows.sort();
        // The page lists each song as its file comes, with the artist and title of its tag.
        QTRY_COMPARE_WITH_TIMEOUT(listed(), expectedRows, 60000);
        // The list can match while the worker is still busy. Only with no realignment pending is
        // the short song decided, so that its absence means dropped and not merely late.
        QTRY_VERIFY_WITH_TIMEOUT(worker->Pending().realignments == 0 && worker->IsReady(), 20000);
        QCoro::waitFor(controller.StopControllerAsync());
        // Nothing else in the folder: the short song is gone whole, no part of it left behind.
        QStringList inFolder = QDir(m_session.folder("cut")).entryList(QDir::Files | QDir::Hidden);
        inFolder.sort();
        QCOMPARE(inFolder, expectedFiles);
        // Compared again because stopping the controller must neither add a row nor take one away.
        QCOMPARE(listed(), expectedRows);
        // Waits for the last expected row to be drawn, index 1 or 2, before the titles are read
        // from the items.
        QTRY_VERIFY(m_session.row(QStringLiteral("recordedFilesListBox"), expectedRows.size() - 1));
        QStringList titles;
        for (int i = 0; i < expectedRows.size(); ++i)
            titles << m_session.row(QStringLiteral("recordedFilesListBox"), i)->property("title").toString();
        // The page may show the rows in another order, so both lists are sorted before they are
        // paired. A title is matched as the start of its row, since the row also names the
        // station.
        titles.sort();
        for (int i = 0; i < expectedRows.size(); ++i)
            QVERIFY2(expectedRows.at(i).startsWith(titles.at(i)), qPrintable(titles.join(u',')));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestShortSongsOnRecordPage)
#include "tst_ShortSongsOnRecordPage.moc"
