/*
 * Drives the station page in a real shell on a virtual display, with a fake catalogue server and,
 * when its tools are installed, a local icecast that streams sound. The pure size rules are
 * checked through static functions alone; the other tests open the radio page, tap the demo
 * station and then read the header unit, the QML items and the server's request log. One rig is
 * started for the whole run and is prepared and ended around each test row. Most results arrive
 * through the event loop, so checks after a click or a resize poll with a time limit instead of
 * comparing at once.
 */
#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/settings/LocalSettings.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/RadioShell.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/SearchModel.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/ViewUnit.h"
#include "views/module/ViewsModule.h"
#include "views/pages/RadioPage.h"
#include "views/pages/SingleRadioPage.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using Tests::QuickHarness;
using Views::MainPage;
using Views::SingleRadioPage;
using State = Views::SingleRadioPage::PageContentStates;
using Common::ShadowPlayerState;
using ViewModel::Playback::ViewUnit;

namespace {

// Bytes in every file under the folder.
qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    // A missing or still empty folder yields no entries and so 0 bytes, which makes the result
    // usable as a starting value before anything is written. A fresh QFileInfo for each file reads
    // the current size, so repeated calls see a growing recording.
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    return bytes;
}

// The stream titles the station's reports carried to the catalogue server.
QStringList reportedTitles(const Tests::FakeCatalogueServer& catalogue)
{
    QStringList titles;
    for (const auto& seen : catalogue.requests()) {
        // Other requests share the log, so only paths with this ending are read. Each match adds
        // one entry in order of arrival, and the same title reported twice appears twice.
        if (!seen.path.endsWith("/tagschanged"))
            continue;
        // A body that is not a JSON object parses to an empty one, so the entry becomes an empty
        // string instead of stopping the test.
        const QJsonObject body = QJsonDocument::fromJson(seen.request.body).object();
        // The title travels as Base64 of its UTF-8 bytes: "U29uZw==" becomes the bytes of "Song".
        // Decoding has to come before fromUtf8, or titles with letters outside ASCII would be
        // garbled.
        titles << QString::fromUtf8(
            QByteArray::fromBase64(body.value(QStringLiteral("tagstring")).toString().toLatin1()));
    }
    return titles;
}

} // namespace

// Objects at namespace scope in one source file are initialised in the order they are written, so
// the temporary home is set up before the display, and both before the tests run. Keep this order
// and keep them above the test class.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

// The station page: its content states and cover sizes, the footer that takes room, the record
// button without a station in the header, and the opening from the radio page.
class TestSingleRadioPage : public QObject {
    Q_OBJECT

    Tests::RadioShell m_rig;
    // Continuous recordings go here. The folder lasts as long as the test object and is not
    // emptied between tests, so a test has to measure growth, not the total.
    QTemporaryDir m_recordings;
    // Stays null when the tools are missing, and the tests take that as the sign that no sound can
    // be played.
    std::unique_ptr<Tests::IcecastServer> m_icecast;
    // These references need m_rig declared above them, since members are initialised in order of
    // declaration.
    Tests::ShellPeers& m_peers = m_rig.peers;
    // A reference to the rig's pointer, not to the harness itself, so it follows along if the rig
    // replaces its harness.
    std::unique_ptr<QuickHarness>& m_harness = m_rig.harness;

    MainPage* main() const { return m_rig.main(); }
    // Null while another page is current, so call it freely only after stationShown() has returned
    // true.
    SingleRadioPage* single() const { return qobject_cast<SingleRadioPage*>(m_rig.current()); }
    ViewModel::Modules::Playback::PlaybackControllerModule* playback() const
    {
        return main()->ViewModelRoot()->PlaybackController();
    }
    // The header unit is what the page displays and the playing unit is what sounds. They differ
    // when a station's page is opened while another station plays, and arrivalStarts relies on
    // that.
    ViewUnit* header() const { return playback()->States()->HeaderUnit(); }
    ViewUnit* playing() const { return playback()->States()->PlayingUnit(); }
    // A station that starts asks for its mirrors first, so this count serves as the trace of
    // starts: 0 means the station was never started, and a second request means it started again.
    int mirrorRequests(const QString& uid) const
    {
        return m_peers.requestsTo(QStringLiteral("broadcaststream/") + uid + QStringLiteral("/mirrors"));
    }
    // Returns a bool instead of skipping by itself, because QSKIP only leaves the function it
    // stands in. The test function has to make that call.
    bool icecastSkips() const { return !m_icecast; }

    // From the station page back to the radio page and, by a tap, to the station again.
    bool reopenStation()
    {
        // Navigates inside the running shell instead of opening the radio page afresh, so
        // arrivalStarts can compare the controller and the request counts from before and after.
        main()->FrameView()->Navigate(
            QStringLiteral("RadioPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        // The tap has to wait until the radio page is current, because before that the station
        // page is still in front and has no tile to tap. A timeout ends the attempt without
        // tapping.
        if (!QTest::qWaitFor([this] { return main()->FrameView()->CurrentPageName() == u"radioPage"; }, 15000)
            || !m_rig.tapTile(u"Corvane Demo Radio"))
            return false;
        return stationShown();
    }

    // The radio page, then the demo station opened by a tap.
    bool openStation(int width, int height)
    {
        // The order matters and each step runs only if the one before succeeded. The helpers
        // return a bool for the caller's QVERIFY, since a QVERIFY in here would leave only the
        // helper and let the test go on.
        return m_rig.openRadio(width, height) && m_rig.tapTile(u"Corvane Demo Radio") && stationShown();
    }

    bool stationShown()
    {
        // The page can be current before it is shown, so both are required. The null check comes
        // first because single() is null during navigation.
        if (QTest::qWaitFor([this] { return single() && single()->IsShown(); }, 30000))
            return true;
        qWarning() << "station page not shown; current page" << main()->FrameView()->CurrentPageName()
                   << "locked:" << Common::ActionLocker::Instance().ActionsAreLocked();
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_rig.start());
        QVERIFY(m_recordings.isValid());
        // Set before any test records, so that recordings land in the temporary folder that
        // playsRecordsAndStops measures.
        Common::FolderWorker::SetContinuousFolder(m_recordings.path());
        // Missing tools are not a failure: the run goes on with m_icecast null, and the tests of
        // sizes, search and song age still count. A server that is present but does not start does
        // fail the run, and Qt Test then runs none of the tests.
        if (!Tests::IcecastServer::toolsPresent())
            return;
        Tests::IcecastServer::Options options;
        options.mount = QStringLiteral("/demo.mp3");
        options.streamName = QStringLiteral("Corvane Demo Radio");
        m_icecast = std::make_unique<Tests::IcecastServer>(options);
        QString error;
        QVERIFY2(m_icecast->start(&error), qPrintable(error));
    }
    void cleanupTestCase() { m_icecast.reset(); }
    void init()
    {
        m_rig.prepare();
        if (m_icecast) {
            // Both stations lead to the same stream, so one icecast serves them all. Tests
            // therefore tell the stations apart by uid and name, not by what is heard. Answers are
            // set again for each row, after prepare().
            m_rig.answerMirror(QStringLiteral("demo"), m_icecast->streamUrl());
            m_rig.answerMirror(QStringLiteral("other"), m_icecast->streamUrl());
        }
    }
    void cleanup() { QVERIFY(m_rig.end()); }

    void contentStates_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<State>("state");
        // The desktop rows sit on both sides of the limits. At width 620, one pixel of height from
        // 399 to 400 turns landscape small into landscape big, while 619 x 449 is puny and 500 x
        // 450 is already portrait small.
        QTest::newRow("619 x 449 is puny") << 619 << 449 << false << State::Content_Puny_Desktop_State;
        QTest::newRow("620 x 399 is landscape small")
            << 620 << 399 << false << State::Content_Landscape_Small_Desktop_State;
        QTest::newRow("620 x 400 is landscape big")
            << 620 << 400 << false << State::Content_Landscape_Big_Desktop_State;
        QTest::newRow("620 x 550 is portrait small")
            << 620 << 550 << false << State::Content_Portrait_Small_Desktop_State;
        QTest::newRow("620 x 650 is portrait big") << 620 << 650 << false << State::Content_Portrait_Big_Desktop_State;
        QTest::newRow("500 x 450 is portrait small")
            << 500 << 450 << false << State::Content_Portrait_Small_Desktop_State;
        // On a phone these rows compare width with height: 400 < 700 gives portrait and 640 > 200
        // gives landscape.
        QTest::newRow("phone, narrower than high: portrait")
            << 400 << 700 << true << State::Content_Portrait_Phone_State;
        QTest::newRow("phone, wider than high: landscape")
            << 640 << 200 << true << State::Content_Landscape_Phone_State;
    }
    void contentStates()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, phone);
        QFETCH(State, state);
        QCOMPARE(SingleRadioPage::GetPageContentStates(w, h, phone), state);
    }

    void cover_data()
    {
        QTest::addColumn<State>("state");
        // The sizes are double columns, so each row has to stream a double. Writing 300 instead of
        // 300.0 would not match the column's type and would abort the test.
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("size");
        QTest::newRow("portrait big: h - 302, the width when that is wider")
            << State::Content_Portrait_Big_Desktop_State << 300.0 << 700.0 << 300;
        // 700.5 - 302 is 398.5 and the expected size is 398, so the fraction is dropped, not
        // rounded up.
        QTest::newRow("portrait big within the width")
            << State::Content_Portrait_Big_Desktop_State << 800.0 << 700.5 << 398;
        QTest::newRow("portrait small: h - 252")
            << State::Content_Portrait_Small_Desktop_State << 620.0 << 550.0 << 298;
        // The width would allow 0.4 * 1000 - 40 = 360, but the height only 300 - 40 = 260, and the
        // smaller one wins.
        QTest::newRow("landscape big: 0.4 w - 40, h - 40 when that is higher")
            << State::Content_Landscape_Big_Desktop_State << 1000.0 << 300.0 << 260;
        QTest::newRow("landscape small: 0.4 w - 20")
            << State::Content_Landscape_Small_Desktop_State << 620.0 << 399.0 << 228;
        QTest::newRow("puny: 90") << State::Content_Puny_Desktop_State << 619.0 << 449.0 << 90;
        QTest::newRow("phone portrait: the width within the room below the texts")
            << State::Content_Portrait_Phone_State << 400.0 << 800.0 << 400;
        QTest::newRow("phone landscape: the smaller of the room and the height, never over it")
            << State::Content_Landscape_Phone_State << 640.0 << 200.0 << 200;
        QTest::newRow("phone landscape, room smaller than the height")
            << State::Content_Landscape_Phone_State << 600.0 << 300.0 << 224;
    }
    void cover()
    {
        QFETCH(State, state);
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(int, size);
        const auto cover = SingleRadioPage::CalculateCover(state, w, h);
        // The cover is square in each state, so one expected size serves both sides.
        QCOMPARE(cover.width, size);
        QCOMPARE(cover.height, size);
    }

    // A tap on a station opens its page; the big toolbar at 900 x 600; in a portrait state the
    // footer takes 86 from the cover while it shows.
    void opensAndFollowsTheFooter()
    {
        QVERIFY(openStation(900, 600));
        QCOMPARE(single()->ToolbarHeight(), 96);
        QCOMPARE(Platform::SettingsContainer::local().text(QStringLiteral("appstate")), QStringLiteral("Active"));
        m_harness->view().resize(700, 900);
        // The resize reaches the page through the event loop. The state has to settle before the
        // cover is read, or the starting height would belong to the old layout.
        QTRY_COMPARE(single()->findChild<QObject*>(QStringLiteral("ContentStates"))->property("state").toString(),
                     QStringLiteral("VisualSize_Portrait_Big_Desktop_State"));
        const int before = single()->CoverHeight();
        QVERIFY(before > 0);
        auto* footer = m_harness->find(QStringLiteral("footerAreaButton"));
        QVERIFY(footer);
        footer->setVisible(true);
        // Repeats the page's own subtraction: 8 from each side, then the footer and the 96 of the
        // toolbar from the height. For a page of 700 x 900 with a footer of 86 this gives 692 x
        // 710, and in the portrait big state a cover of 710 - 302 = 408, against 494 without the
        // footer.
        const double w = single()->width() - 8;
        const double h = single()->height() - 8 - SingleRadioPage::FOOTER_HEIGHT - 96;
        const auto expected = SingleRadioPage::CalculateCover(SingleRadioPage::GetPageContentStates(w, h, false), w, h);
        QTRY_COMPARE(single()->CoverHeight(), expected.height);
        QVERIFY(single()->CoverHeight() <= before - SingleRadioPage::FOOTER_HEIGHT);
        footer->setVisible(false);
        // Hiding the footer has to give back exactly the old height, which shows that the room is
        // computed anew and not subtracted step by step.
        QTRY_COMPARE(single()->CoverHeight(), before);
    }

    // Without a station in the header the record and favour buttons log and do nothing.
    void recordWithoutAHeaderStation()
    {
        QVERIFY(openStation(1280, 800));
        // Opening the page may already have started the station. The controllers are stopped
        // before the unit is cleared, so the empty list at the end speaks only for the clicks
        // below.
        QVERIFY(m_rig.stopControllers());
        ViewModel::Playback::PlaybackHelper::ClearUnit(*header());
        // Forgets the requests made by the opening, so the zero counts below cover the clicks
        // alone.
        m_peers.catalogue.clearRequests();
        QVERIFY(!single()->recordButton_Click());
        single()->favButton_Click();
        single()->recordContinueButton_Click();
        single()->playPauseButton_Click();
        single()->nextButton_Click();
        QCOMPARE(m_peers.requestsTo(QStringLiteral("fav")), 0);
        QCOMPARE(mirrorRequests(QStringLiteral("demo")), 0);
        QVERIFY(main()->ViewModelRoot()->ControllersController()->ControllersList().isEmpty());
    }

    // The song age shows the header's age in whole minutes. The age ticks each second; the
    // text, and with it what the window draws, changes only when a new minute begins. One
    // opening of the page serves every case.
    void songAgeInWholeMinutes()
    {
        QVERIFY(openStation(1280, 800));
        auto* age = m_harness->find(QStringLiteral("songAge"));
        QVERIFY(age);
        QVERIFY(age->isVisible());
        const struct {
            const char* rule;
            qint32 seconds;
            const char* text;
        } cases[] = {
            {"a song just begun is 0 min old", 0, "0 min"},  {"59 s are still 0 min", 59, "0 min"},
            {"the first minute shows at 60 s", 60, "1 min"}, {"past an hour it counts on in minutes", 5399, "89 min"},
            {"an age below zero shows 0 min", -5, "0 min"},
        };
        // Set and read follow each other without a turn of the event loop, so no tick of a timer
        // can change the age in between. Minutes are cut, not rounded: 5399 / 60 is 89.98 and
        // shows 89.
        for (const auto& row : cases) {
            header()->SetRemainingTime(row.seconds);
            QVERIFY2(age->property("text").toString() == QLatin1String(row.text), row.rule);
        }

        // The spy is attached after the text has become "1 min", so this first change is not
        // counted. The 59 values from 61 to 119 must then stay silent, and 120 must bring exactly
        // one signal.
        header()->SetRemainingTime(60);
        // The text belongs to a QML type, so its signal is reachable only by name and not through
        // a C++ member pointer.
        QSignalSpy changes(age, SIGNAL(textChanged(QString)));
        for (qint32 seconds = 61; seconds < 120; ++seconds)
            header()->SetRemainingTime(seconds);
        QCOMPARE(changes.count(), 0);
        header()->SetRemainingTime(120);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(age->property("text").toString(), QStringLiteral("2 min"));
    }

    // The station search hands its result to the radio page and marks the hand-over only then.
    void searchHandsOver()
    {
        QVERIFY(openStation(1280, 800));
        auto* search = main()->ViewModelRoot()->SearchQuery();
        QVERIFY(!search->IsMoovingFromSingle());
        single()->searchButton_Click();
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("alp"));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("radioPage"));
        // Two moments are accepted: the mark is still set because the radio page has not taken the
        // search over yet, or the page has finished and no search is pending any more.
        QVERIFY(search->IsMoovingFromSingle() || !main()->FrameView()->CurrentPage()->SearchPending());
    }

    // The page starts its station: the header shows it, its song and the player's state, the
    // player's position moves on and the live title icecast sends reaches the server's report;
    // the record menu records continuously into the continuous folder, the record button
    // stops that, the play button stops the station.
    void playsRecordsAndStops()
    {
        if (icecastSkips())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        QVERIFY(openStation(1280, 800));
        // No button was pressed: the arrival on the page alone has to bring the station to
        // PLAYING. The texts below are compared once, without polling, so this wait has to come
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(header()->PlayerStateIndex(), qint32(ShadowPlayerState::PLAYING), 30000);
        QCOMPARE(header()->UnitDetail1(), QStringLiteral("Corvane Demo Radio"));
        QCOMPARE(header()->UnitDetail3(), QStringLiteral("Demo Band - First Light"));
        QCOMPARE(header()->UnitDetail2(), QStringLiteral("Demo / Rock"));
        QCOMPARE(m_harness->find(QStringLiteral("currentTitle"))->property("text").toString(),
                 QStringLiteral("Demo Band - First Light"));
        QCOMPARE(m_harness->find(QStringLiteral("statusTextBlock"))->property("text").toString(),
                 QStringLiteral("Playing"));
        QCOMPARE(m_harness->find(QStringLiteral("streamChip"))->property("visible").toBool(), true);
        QCOMPARE(single()->StreamChip(), QStringLiteral("MP3 · 128 kbps"));
        QCOMPARE(m_harness->find(QStringLiteral("playPauseButton"))->property("text").toString(),
                 QStringLiteral("Pause"));
        auto& player = Platform::PlayerKeeper::Instance().Player();
        // The PLAYING state alone does not prove that sound runs, so the position has to move on
        // by more than a second from wherever it stands now.
        const auto start = player.position();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > start + std::chrono::milliseconds(1000), 20000);

        QString error;
        QVERIFY2(m_icecast->setTitle(QStringLiteral("Live Band - Changed On Air"), &error), qPrintable(error));
        // The new title passes through the stream and the player before it is reported, hence the
        // long wait. Joining the titles lets one search cover all reports, including a title that
        // is only part of a longer one.
        QTRY_VERIFY_WITH_TIMEOUT(reportedTitles(m_peers.catalogue).join(u'|').contains(u"Live Band - Changed On Air"),
                                 30000);

        QVERIFY(m_harness->clickSettled(QStringLiteral("recordButton")));
        // A Quick Controls menu is a QObject but not an item, so it is looked up through the
        // object tree as a plain QObject.
        auto* menu = m_harness->root()->findChild<QObject*>(QStringLiteral("recordMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        auto* continuous = m_harness->root()->findChild<QQuickItem*>(QStringLiteral("recordContinueButtonForDesktop"));
        QVERIFY(continuous);
        // The menu's enter transition still moves its buttons.
        QVERIFY(m_harness->clickSettled([continuous] { return continuous; }));
        QTRY_VERIFY_WITH_TIMEOUT(header()->UnitStatus()->IsRecordingInProgress(), 20000);
        QTRY_VERIFY(m_harness->find(QStringLiteral("recordMark"))->isVisible());
        QCOMPARE(m_harness->find(QStringLiteral("recordButton"))->property("text").toString(),
                 QStringLiteral("Stop recording"));
        // The start size is read only after recording has begun, so files left by earlier tests do
        // not count. At 128 kbps the stream brings 128000 / 8 = 16000 bytes a second, so 32000
        // more bytes stand for about two seconds of sound.
        const qint64 before = folderBytes(m_recordings.path());
        QTRY_VERIFY_WITH_TIMEOUT(folderBytes(m_recordings.path()) > before + 32000, 30000);

        // The same button now stops the recording at once. The menu has to stay closed and the
        // station has to play on, since recording and playing end separately.
        QVERIFY(m_harness->clickSettled(QStringLiteral("recordButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!header()->UnitStatus()->IsRecordingInProgress(), 20000);
        QTRY_VERIFY(!m_harness->find(QStringLiteral("recordMark"))->isVisible());
        QVERIFY(!menu->property("opened").toBool());
        QCOMPARE(header()->PlayerStateIndex(), qint32(ShadowPlayerState::PLAYING));

        QVERIFY(m_harness->clickSettled(QStringLiteral("playPauseButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!header()->UnitStatus()->IsPlayingInProgress(), 20000);
        QTRY_COMPARE(m_harness->find(QStringLiteral("playPauseButton"))->property("text").toString(),
                     QStringLiteral("Play"));
        // Asks the server itself whether the connection is gone, not just the page. It polls
        // because icecast may notice the departure a little later.
        QTRY_COMPARE_WITH_TIMEOUT(m_icecast->listenerCount(&error), 0, 20000);
    }

    // Previous and next ask the server for the station beside this one, show it in the header
    // and start it.
    void nextAndPrevious_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        // Qt Test turns the plain literals into QString for these columns.
        QTest::newRow("next") << "nextButton" << "broadcast/common/next";
        QTest::newRow("previous") << "previousButton" << "broadcast/common/previous";
    }
    void nextAndPrevious()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        if (icecastSkips())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        QByteArray other = Tests::ShellPeers::fixture("radio-station-demo.json");
        // The quotes limit the first replacement to whole JSON strings, so "demo" inside longer
        // text stays. The name is replaced separately, and the result is a second station made
        // from the same fixture.
        other.replace("\"demo\"", "\"other\"").replace("Corvane Demo Radio", "Other Radio");
        // The answer has to be in place before the button is pressed, as the click sends the
        // request.
        m_rig.answerBody(QString::fromLatin1(Tests::ShellPeers::kSessionPrefix) + path, other);
        QVERIFY(openStation(1280, 800));
        QTRY_COMPARE_WITH_TIMEOUT(header()->PlayerStateIndex(), qint32(ShadowPlayerState::PLAYING), 30000);
        auto* pressed = m_harness->find(button);
        QTRY_VERIFY(pressed->isEnabled());
        QVERIFY(m_harness->clickSettled([pressed] { return pressed; }));
        // The header changes before the sound does. The uid of the playing unit is awaited before
        // its state, because the state alone could still be the PLAYING of the demo station.
        QTRY_COMPARE_WITH_TIMEOUT(header()->UnitDetail1(), QStringLiteral("Other Radio"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(playing()->ItemUid(), QStringLiteral("other"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(playing()->PlayerStateIndex(), qint32(ShadowPlayerState::PLAYING), 30000);
        QCOMPARE(m_harness->find(QStringLiteral("stationName"))->property("text").toString(),
                 QStringLiteral("Other Radio"));
        // Exactly one request, so a single click must not skip two stations.
        QCOMPARE(m_peers.requestsTo(path), 1);
    }

    // What the page's arrival starts: nothing while another station plays (the header shows
    // this one all the same), nothing new while this one plays, this one when it was stopped.
    void arrivalStarts_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("another station plays: the header shows this one, nothing starts") << "other";
        QTest::newRow("this station plays: it does not restart") << "same";
        QTest::newRow("this station was stopped: it starts") << "stopped";
    }
    void arrivalStarts()
    {
        QFETCH(QString, before);
        if (icecastSkips())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        const auto playingState = qint32(ShadowPlayerState::PLAYING);
        if (before == u"other") {
            QVERIFY(m_rig.openRadio(1280, 800));
            // Starts the other station directly from a hand-built entity, without visiting its
            // page. Its uid matches the mirror answer set in init(), which leads it to the stream.
            auto station = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
            station->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
            station->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
            station->data->stream->streamUID = QStringLiteral("other");
            station->data->stream->name = QStringLiteral("Other Radio");
            station->data->stream->streamDisplayType = QStringLiteral("MP3");
            station->data->setCurrentlyPlaying(std::make_shared<Types::Base::BroadcastCurrentPlaying>());
            // The click handler is a coroutine; waitFor runs the event loop until it has finished,
            // so the playing unit can be polled right after.
            QCoro::waitFor(playback()->Radio()->ContextPlayClick(station));
            QTRY_COMPARE_WITH_TIMEOUT(playing()->PlayerStateIndex(), playingState, 30000);
            QVERIFY(m_rig.tapTile(u"Corvane Demo Radio"));
            QVERIFY(stationShown());
            QTRY_COMPARE(header()->UnitDetail1(), QStringLiteral("Corvane Demo Radio"));
            // Nothing to wait for when nothing starts: give a start the time to ask for its mirrors.
            QTest::qWait(1500);
            QCOMPARE(mirrorRequests(QStringLiteral("demo")), 0);
            QCOMPARE(playing()->ItemUid(), QStringLiteral("other"));
            QCOMPARE(playing()->PlayerStateIndex(), playingState);
            return;
        }
        QVERIFY(openStation(1280, 800));
        QTRY_COMPARE_WITH_TIMEOUT(header()->PlayerStateIndex(), playingState, 30000);
        // Kept for comparison: after the return to the page, the same controller means that the
        // playback was not replaced.
        const auto controller = main()->ViewModelRoot()->ControllersController()->GetCurrentPlayingController();
        QVERIFY(controller);
        if (before == u"stopped") {
            // Waits until playing has really ended before the page is left. Otherwise the return
            // would find the station still playing and would test the "same" case.
            single()->playPauseButton_Click();
            QTRY_VERIFY_WITH_TIMEOUT(!header()->UnitStatus()->IsPlayingInProgress(), 20000);
        }
        QVERIFY(reopenStation());
        if (before == u"same") {
            // Gives a wrong restart time to show itself. The one mirror request allowed is that of
            // the first opening.
            QTest::qWait(1500);
            QCOMPARE(mirrorRequests(QStringLiteral("demo")), 1);
            QCOMPARE(main()->ViewModelRoot()->ControllersController()->GetCurrentPlayingController(), controller);
            QCOMPARE(header()->PlayerStateIndex(), playingState);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(header()->PlayerStateIndex(), playingState, 30000);
        // One request from the first opening and at least one from the new start. PLAYING alone
        // would not tell the two starts apart.
        QVERIFY(mirrorRequests(QStringLiteral("demo")) >= 2);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("phone");
        // Three skins with four layouts each make twelve pictures. The last two layouts share 400
        // x 800 and differ only in the device family.
        for (const char* skin : {"Light", "Dark", "Tessaro"}) {
            QTest::addRow("%s 1280", skin) << QString::fromLatin1(skin) << 1280 << 800 << false;
            QTest::addRow("%s 700", skin) << QString::fromLatin1(skin) << 700 << 500 << false;
            QTest::addRow("%s 400", skin) << QString::fromLatin1(skin) << 400 << 800 << false;
            QTest::addRow("%s MOBILE", skin) << QString::fromLatin1(skin) << 400 << 800 << true;
        }
    }
    // The station page playing and recording, kept as pictures ("radio" beside the program):
    // the header's station, song, genres and chip, "Playing", the record mark.
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, phone);
        Common::LocalSettings::SetAppThemeStyle(skin);
        QVERIFY(m_rig.openRadio(width, height));
        // Set after the radio page is open and before the tap, so it is in force when the station
        // page opens. Desktop rows set it too, which keeps the MOBILE row of the previous skin
        // from carrying over.
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        QVERIFY(m_rig.tapTile(u"Corvane Demo Radio"));
        QVERIFY(stationShown());
        // Without icecast the picture is still taken, only without the playing state and the
        // record mark.
        if (m_icecast) {
            QTRY_COMPARE_WITH_TIMEOUT(header()->PlayerStateIndex(), qint32(ShadowPlayerState::PLAYING), 30000);
            single()->recordContinueButton_Click();
            QTRY_VERIFY_WITH_TIMEOUT(m_harness->find(QStringLiteral("recordMark"))->isVisible(), 20000);
        }
        // While this item is visible it would be part of the picture, so it has to be gone before
        // saving.
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/radio");
        QVERIFY(QDir().mkpath(folder));
        // The phone row is named "mobile" instead of by its width, or it would overwrite the
        // desktop picture of width 400. Light gives station-light-400.png and
        // station-light-mobile.png.
        const QString path = folder
            + QStringLiteral("/station-%1-%2.png")
                  .arg(skin.toLower(), phone ? QStringLiteral("mobile") : QString::number(width));
        QCOMPARE(m_harness->savePng(path), path);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc file has to be included after the class,
// as below; without it the test would not link.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSingleRadioPage)

#include "tst_SingleRadioPage.moc"
