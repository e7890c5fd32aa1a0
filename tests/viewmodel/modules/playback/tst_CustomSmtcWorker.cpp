/*
 * Drives CustomSmtcWorker from end to end: a test fills a CustomSmtcInfo, a worker publishes it
 * through MediaControls on a session bus, and playerctl or a bus listener reads back what others
 * would see. Replace events come in from a second thread, key presses end up in a recording
 * player, and covers come from a local HTTP server. Bus, controls, cover cache and server last for
 * the whole run, while info, player record and worker are new for each test. The controls can
 * therefore still show an earlier test's values until the first update. Tests about the wait for
 * local files install a clock that they move by hand.
 */
#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"
#include "platform/media/MediaControls.h"
#include "tests/helpers/RecordingSmtcPlaybackTarget.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MprisListener.h"
#include "tests/support/Playerctl.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <thread>

using Corvane::Platform::Clock;
using Corvane::Platform::FixedClock;
using Corvane::Platform::MediaControls;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::MprisListener;
using Corvane::Tests::Playerctl;
using Corvane::Tests::RecordingSmtcPlaybackTarget;
using Corvane::Tests::SessionBus;
using Corvane::Types::Base::BroadcastCurrentPlaying;
using Corvane::Types::Local::BroadcastLocalSingleFileEntity;
using Corvane::Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;
using Corvane::Types::Radio::BroadcastRadioListItem;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntity;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntityData;
using Corvane::Types::Radio::BroadcastRadioStream;
using Corvane::Types::Xmpp::XmppReplaceItemEvent;
using Corvane::ViewModel::Modules::Playback::CustomSmtcInfo;
using Corvane::ViewModel::Modules::Playback::CustomSmtcWorker;
using Corvane::ViewModel::Modules::Playback::SmtcCoverCache;
using Button = MediaControls::Button;
using Status = MediaControls::PlaybackStatus;
using ReplaceEvents = CustomSmtcWorker::ReplaceEvents;

// Initialised before main() runs, so the temporary home is in place before the test object and the
// settings are used.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString Player = QStringLiteral("CorvaneOstrel");

std::shared_ptr<BroadcastCurrentPlaying> song(const QString& artist, const QString& title, const QString& cover = {})
{
    auto entry = std::make_shared<BroadcastCurrentPlaying>();
    entry->artist = artist;
    entry->title = title;
    entry->coverURL = cover;
    return entry;
}

std::shared_ptr<BroadcastRadioSingleStationEntity> station(const QString& uid, const QString& artist,
                                                            const QString& title, const QString& cover = {})
{
    auto view = std::make_shared<BroadcastRadioSingleStationEntity>();
    view->data = std::make_shared<BroadcastRadioSingleStationEntityData>();
    view->data->stream = std::make_shared<BroadcastRadioStream>();
    view->data->stream->streamUID = uid;
    view->data->currentlyPlaying = song(artist, title, cover);
    view->isNextEnabled = true;
    view->isPreviousEnabled = true;
    return view;
}

// A null uid makes an item without a stream. An empty uid that is not null still gets one, because
// isNull() tells the two apart.
std::shared_ptr<BroadcastRadioListItem> listItem(const QString& uid, const QString& artist, const QString& title)
{
    auto item = std::make_shared<BroadcastRadioListItem>();
    if (!uid.isNull()) {
        item->stream = std::make_shared<BroadcastRadioStream>();
        item->stream->streamUID = uid;
    }
    item->currentlyPlaying = song(artist, title);
    return item;
}

std::shared_ptr<XmppReplaceItemEvent> replaceEvent(QList<std::shared_ptr<BroadcastRadioListItem>> items)
{
    auto event = std::make_shared<XmppReplaceItemEvent>();
    event->data = std::move(items);
    return event;
}

// These four ask playerctl once and do not wait for a value to turn up. A test has to wait first,
// for the end of its update or for the new value in the controls' own metadata.
QString title() { return Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("title")}); }
QString artist() { return Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("artist")}); }
QString status() { return Playerctl::ask(Player, {QStringLiteral("status")}); }
QString artUrl() { return Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")}); }

// Starts an update as the player does; done turns true when it has ended.
QCoro::Task<> startUpdate(CustomSmtcWorker& worker, std::shared_ptr<CustomSmtcInfo> info, Status status, bool& done)
{
    // The info is passed by value, so the coroutine keeps it alive while it is suspended. The
    // worker and the flag are references, and the caller must keep both until the task has ended.
    co_await worker.UpdateSMTC(std::move(info), status);
    done = true;
}

// Finds the timer by its object name among the worker's direct children and gives null if there is
// none of that name. Tests restart it with 0 ms to make it fire at once instead of sleeping
// through the wait.
QTimer* localWaitTimerOf(CustomSmtcWorker& worker)
{
    return worker.findChild<QTimer*>(QStringLiteral("localWaitTimer"), Qt::FindDirectChildrenOnly);
}

// A file that cannot be opened gives empty bytes, so the comparison with the expected picture
// fails. An address that is not a file URL ends the same way, since its local path is empty.
QByteArray fileBytes(const QString& url)
{
    QFile file(QUrl(url).toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(ReplaceEvents)

class TestCustomSmtcWorker : public QObject {
    Q_OBJECT

    SessionBus m_bus;
    // A pointer because the controls must not be made before the bus runs, which is in
    // initTestCase(). The workers refer to the controls, the event, the cover cache and the
    // player, and all of these are declared ahead of them: members are destroyed from last to
    // first, so the workers go first.
    std::unique_ptr<MediaControls> m_controls;
    Corvane::Platform::Event<const ReplaceEvents&> m_replace;
    QTemporaryDir m_cacheDir;
    std::unique_ptr<SmtcCoverCache> m_covers;
    RecordingSmtcPlaybackTarget m_player;
    std::shared_ptr<CustomSmtcInfo> m_info;
    std::unique_ptr<CustomSmtcWorker> m_worker;
    // Deactivated workers stay alive here. If one of them still listened to keys or events, it
    // would act beside the current worker and the counts in the tests would be too high.
    std::vector<std::unique_ptr<CustomSmtcWorker>> m_replaced;
    HttpTestServer m_coverServer;
    QByteArray m_coverBytes;
    // Not set back between tests. Its time grows with each advanceMs(), and the tests rely on
    // differences alone.
    FixedClock m_clock;

    // An update as the player asks for it, and its end.
    void updateAndWait(Status playbackStatus)
    {
        // The task is held in a local variable while QTRY_VERIFY runs the event loop, which lets
        // the suspended update go on. Returning before the flag is set would leave the coroutine
        // with a reference to a dead variable.
        bool done = false;
        auto running = startUpdate(*m_worker, m_info, playbackStatus, done);
        QTRY_VERIFY(done);
    }

    // What an activation does: the worker before is deactivated (and kept, as its owner may
    // keep it), a new one takes its place.
    void activateAgain()
    {
        // Deactivated before the new worker is made, so that there is no moment in which two
        // workers are listening to the same keys and events.
        m_worker->deactivate();
        m_replaced.push_back(std::move(m_worker));
        m_worker = std::make_unique<CustomSmtcWorker>(*m_controls, m_info, &m_replace, *m_covers, &m_player);
    }

    // Raises the replace event on a thread of its own, as the XMPP client does.
    void raiseReplace(const ReplaceEvents& events)
    {
        // The events are captured by reference, which holds because the thread is joined before
        // this returns. The worker's handler runs later on the test's own thread, so after this
        // call a test still has to let the event loop turn before it can see a change.
        std::thread xmpp([&] { m_replace.raise(events); });
        xmpp.join();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips all tests of the class, since nearly every one of them
        // reads its result through playerctl.
        if (!Playerctl::present())
            QSKIP("playerctl is not installed");
        // Comes before the controls are made and registered, as they need a bus to register on.
        QVERIFY(m_bus.start());
        QVERIFY(m_coverServer.start());
        QFile png(QStringLiteral(":/Assets/Square150x150Logo.scale-100.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        // The extra bytes make the served cover differ from the packaged logo it is built from.
        // Without them covers() could not tell a fetched cover from the default one.
        m_coverBytes = png.readAll() + QByteArray("served");
        HttpTestRoute cover;
        cover.body = m_coverBytes;
        cover.headers = {{"Content-Type", "image/png"}};
        m_coverServer.setPathRoute(QStringLiteral("/cover.png"), cover);
        m_controls = std::make_unique<MediaControls>();
        QVERIFY(m_controls->registerOnBus());
        // The device family decides whether art is published at all. The cover tests need a family
        // that shows it, and noArtOnAPhone() switches it for a single update.
        Corvane::Common::LocalSettings::SetDeviceFamily(Corvane::Common::DeviceFamily::DESKTOP);
        // One cache for the whole run: a cover fetched in one test is already there for the next,
        // so a test that counts requests needs an address of its own.
        m_covers = std::make_unique<SmtcCoverCache>(m_cacheDir.filePath(QStringLiteral("covers")),
                                                    Corvane::Platform::HttpClient());
    }

    void init()
    {
        // Assigned in place rather than made anew, because the worker below is given the address
        // of this member.
        m_player = {};
        m_info = std::make_shared<CustomSmtcInfo>();
        m_worker = std::make_unique<CustomSmtcWorker>(*m_controls, m_info, &m_replace, *m_covers, &m_player);
    }

    void cleanup()
    {
        m_worker.reset();
        m_replaced.clear();
        // Takes the hand-moved clock out again. A later test with a local file would otherwise
        // wait on a clock that nobody moves.
        Clock::setCurrent(nullptr);
    }

    void cleanupTestCase()
    {
        // The worker holds a reference to the controls, so it has to go before them.
        m_worker.reset();
        m_controls.reset();
    }

    void radioWithAPushedSong()
    {
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("First Artist"), QStringLiteral("First")));
        updateAndWait(Status::Playing);
        QCOMPARE(title(), QStringLiteral("First"));
        QCOMPARE(artist(), QStringLiteral("First Artist"));
        QCOMPARE(status(), QStringLiteral("Playing"));

        // The pushed item has the uid of the station shown, which is what makes it count as an
        // update of that station.
        raiseReplace({replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("Pushed Artist"),
                                             QStringLiteral("Pushed Song"))})});
        // Waits on the metadata inside this process first, because the handler runs only once the
        // event loop turns. After that a single question to playerctl is enough.
        QTRY_COMPARE(m_controls->metadata().value(QStringLiteral("xesam:title")).toString(),
                     QStringLiteral("Pushed Song"));
        QCOMPARE(title(), QStringLiteral("Pushed Song"));
        QCOMPARE(artist(), QStringLiteral("Pushed Artist"));
        QCOMPARE(status(), QStringLiteral("Playing"));
    }

    void episodeShowsNameAndDate()
    {
        auto episode = std::make_shared<BroadcastPodcastEpisodeDownload>();
        episode->episodeUID = QStringLiteral("e1");
        episode->episodeName = QStringLiteral("The Episode");
        episode->displayPubDate = QStringLiteral("3 May 2024");
        m_info->FillCustomEpisodeSMTC(episode);
        updateAndWait(Status::Playing);
        // The date stands in the title line and the episode's name in the artist line.
        QCOMPARE(title(), QStringLiteral("3 May 2024"));
        QCOMPARE(artist(), QStringLiteral("The Episode"));
        QCOMPARE(status(), QStringLiteral("Playing"));
        // Filling from an episode turns both flags off, and the update has to carry that on to the
        // controls.
        QVERIFY(!m_controls->canGoNext());
        QVERIFY(!m_controls->canGoPrevious());
    }

    // A local file's update waits 500 ms of the platform clock, however early its timer fires.
    void localFileWaitsHalfASecondOfTheClock()
    {
        // Installed before the local update begins, so that both the start and the end of its wait
        // are read from this clock.
        Clock::setCurrent(&m_clock);
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s0"), QStringLiteral("Before"), QStringLiteral("Before")));
        // Ends although the clock stands still, as an update for a station has no such wait. It
        // also leaves "Before" on the controls, which shows below that the local update is still
        // held back.
        updateAndWait(Status::Playing);

        auto local = std::make_shared<BroadcastLocalSingleFileEntity>();
        local->file->fileUID = QStringLiteral("f1");
        local->file->displayName = QStringLiteral("Local Song.mp3");
        m_info->FillCustomLocalSMTC(local);
        bool done = false;
        // Started without waiting for its end: the update arms the timer and is then suspended, so
        // the test can look at the timer and move the clock.
        auto running = startUpdate(*m_worker, m_info, Status::Playing, done);
        QTimer* timer = localWaitTimerOf(*m_worker);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), CustomSmtcWorker::LocalWaitMs);

        // With 499 of the 500 ms gone, the timer is made to fire at once. The worker finds 500 -
        // 499 = 1 ms left and arms the timer again for that, which is the interval the next line
        // waits for. The update must not have ended yet.
        m_clock.advanceMs(499);
        timer->start(0);
        QTRY_COMPARE(timer->interval(), 1);
        QVERIFY(!done);
        QCOMPARE(title(), QStringLiteral("Before"));

        // The last millisecond makes it 500, so this time the timer finds nothing left and the
        // update goes through.
        m_clock.advanceMs(1);
        timer->start(0);
        QTRY_VERIFY(done);
        QCOMPARE(title(), QStringLiteral("Local Song.mp3"));
        // The local file brings no artist, so the "Before" of the station must be gone as well.
        QCOMPARE(artist(), QString());
        QCOMPARE(status(), QStringLiteral("Playing"));
    }

    // Updates of every worker wait in one line: the one behind a local file's wait comes after it.
    void updatesKeepTheirOrderBehindTheLocalWait()
    {
        Clock::setCurrent(&m_clock);
        auto radioInfo = std::make_shared<CustomSmtcInfo>();
        radioInfo->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T")));
        // A second worker on the same controls. The two have nothing but the controls, the event
        // and the cache in common, so an order between their updates cannot come from the state of
        // a single worker.
        CustomSmtcWorker second(*m_controls, radioInfo, &m_replace, *m_covers, nullptr);
        auto local = std::make_shared<BroadcastLocalSingleFileEntity>();
        local->file->displayName = QStringLiteral("Local");
        m_info->FillCustomLocalSMTC(local);
        QStringList order;
        // The lambda is kept in a variable because a coroutine reads its captures from the lambda
        // object. Calling a temporary one would leave the captures dangling after the first
        // suspension.
        auto first = [&]() -> QCoro::Task<> {
            co_await m_worker->UpdateSMTC(m_info, Status::Playing);
            order << QStringLiteral("local");
        };
        auto running = first();
        auto stopped = [&]() -> QCoro::Task<> {
            co_await second.UpdateSMTC(radioInfo, Status::Stopped);
            order << QStringLiteral("stopped");
        };
        // Starts while the local update is still waiting for the clock. A station's update has no
        // wait of its own, so without the common line it would finish first and "stopped" would
        // lead the list.
        auto queued = stopped();
        m_clock.advanceMs(CustomSmtcWorker::LocalWaitMs);
        // Fires the timer of the first worker alone. The second update gets its turn because the
        // first one has ended, not because of a timer.
        localWaitTimerOf(*m_worker)->start(0);
        QTRY_COMPARE(order, (QStringList{QStringLiteral("local"), QStringLiteral("stopped")}));
        // The update that came last decides what is shown. Had the local one been published after
        // it, the status would be Playing.
        QCOMPARE(status(), QStringLiteral("Stopped"));
    }

    // A worker replaced by a new activation drops the update it was waiting with.
    void deactivatedWorkerDropsItsWaitingUpdate()
    {
        // The clock is not moved in this test, so the wait cannot run out by itself and its end
        // must come from deactivate().
        Clock::setCurrent(&m_clock);
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s0"), QStringLiteral("Kept"), QStringLiteral("Kept")));
        updateAndWait(Status::Playing);
        auto local = std::make_shared<BroadcastLocalSingleFileEntity>();
        local->file->displayName = QStringLiteral("Dropped");
        m_info->FillCustomLocalSMTC(local);
        bool done = false;
        // Asks for Paused and a different title, so that it could not be mistaken for the state
        // already published if it got through.
        auto running = startUpdate(*m_worker, m_info, Status::Paused, done);
        // The waiting coroutine has to be ended and not just forgotten: its caller is waiting for
        // it, and the updates of other workers are queued behind it.
        m_worker->deactivate();
        QTRY_VERIFY(done);
        // A timer that went on running could wake a wait that no longer exists.
        QVERIFY(!localWaitTimerOf(*m_worker)->isActive());
        QCOMPARE(title(), QStringLiteral("Kept"));
        // The line is free again for the next worker.
        CustomSmtcWorker next(*m_controls, m_info, &m_replace, *m_covers, &m_player);
        // Both workers share this info. It is filled again after the dropped update has ended, so
        // the new text belongs to the next worker's update alone.
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s2"), QStringLiteral("N"), QStringLiteral("Next one")));
        bool nextDone = false;
        auto nextRunning = startUpdate(next, m_info, Status::Playing, nextDone);
        QTRY_VERIFY(nextDone);
        QCOMPARE(title(), QStringLiteral("Next one"));
    }

    void playPauseActsOnce()
    {
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T")));
        updateAndWait(Status::Playing);
        // A playerctl command prints nothing when it works, so an empty answer is what is
        // expected. As the controls show Playing, the toggle reaches the player as one Pause and
        // not as a Play.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("play-pause")}), QString());
        QCOMPARE(m_player.pressed, QList<Button>{Button::Pause});
    }

    // Each activation makes a new worker and deactivates the one before: a key still acts once.
    void nextActsOnceAfterThreeActivations()
    {
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T")));
        updateAndWait(Status::Playing);
        // Checks the plain case with one worker first, so that a failure further down points to
        // the repeated activations.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        QCOMPARE(m_player.pressed, QList<Button>{Button::Next});
        // Leaves three deactivated workers in m_replaced beside the current one. If they still had
        // the key, the list below would hold up to four entries instead of one.
        for (int activation = 0; activation < 3; ++activation)
            activateAgain();
        // Removes the press from the first check, so the list below holds what came after the
        // activations.
        m_player.pressed.clear();
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        QCOMPARE(m_player.pressed, QList<Button>{Button::Next});
    }

    void replaceEventUpdatesOnce_data()
    {
        QTest::addColumn<int>("activations");
        QTest::newRow("one worker") << 1;
        QTest::newRow("after three activations") << 3;
    }
    void replaceEventUpdatesOnce()
    {
        QFETCH(int, activations);
        // Counts from 1 because init() has already made the first worker: 3 activations mean two
        // more here, and 1 means none.
        for (int activation = 1; activation < activations; ++activation)
            activateAgain();
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T")));
        updateAndWait(Status::Playing);
        // Made after the first update has ended, so the changes it counts come from the replace
        // event.
        MprisListener listener(m_bus.address(), MediaControls::ServiceName);
        raiseReplace({replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("B"), QStringLiteral("Once"))})});
        QTRY_COMPARE(listener.changes.size(), 1);
        // One change has arrived by now. The count is compared again after these two calls, so
        // that a second change arriving a little later is noticed too.
        listener.sync();
        listener.sync();
        QCOMPARE(listener.changes.size(), 1);
        QCOMPARE(listener.changedTitle(0),
                 QStringLiteral("Once"));
    }

    // The controls look at every item of an event, not only the first one.
    void matchInAnyDataItemUpdates_data()
    {
        QTest::addColumn<ReplaceEvents>("events");
        QTest::addColumn<QString>("expected");
        QTest::newRow("match in the first item")
            << ReplaceEvents{replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("first"))})}
            << QStringLiteral("first");
        QTest::newRow("match in the second item after another station")
            << ReplaceEvents{replaceEvent({listItem(QStringLiteral("other"), QStringLiteral("X"), QStringLiteral("other")),
                                           listItem(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("second"))})}
            << QStringLiteral("second");
        // The null uid gives an item without a stream. The search has to step over it without
        // reading the missing stream and still reach the match behind it.
        QTest::newRow("items without stream are passed over")
            << ReplaceEvents{replaceEvent({listItem(QString(), QStringLiteral("X"), QStringLiteral("no stream")),
                                           listItem(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("streamed"))})}
            << QStringLiteral("streamed");
        // Within one event the search stops at the first item that fits, so "two" is not shown.
        QTest::newRow("first match of an event wins")
            << ReplaceEvents{replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("one")),
                                           listItem(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("two"))})}
            << QStringLiteral("one");
        // Across events each match is applied in turn, so the last one stays. The event with the
        // empty list in the middle must not end the run before "late" is reached.
        QTest::newRow("later events follow")
            << ReplaceEvents{replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("early"))}),
                             replaceEvent({}), replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("A"),
                                                                      QStringLiteral("late"))})}
            << QStringLiteral("late");
    }
    void matchInAnyDataItemUpdates()
    {
        QFETCH(ReplaceEvents, events);
        QFETCH(QString, expected);
        // The title "before" is none of the expected ones, so finding the expected title means
        // that the event was applied.
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("before")));
        updateAndWait(Status::Playing);
        raiseReplace(events);
        // Keeps polling until the title fits, so an intermediate "early" does not fail the row
        // with several events.
        QTRY_COMPARE(m_controls->metadata().value(QStringLiteral("xesam:title")).toString(), expected);
        QCOMPARE(title(), expected);
    }

    void replaceEventsThatChangeNothing_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<ReplaceEvents>("events");
        // Differs from the station shown in nothing but the capital S, so a comparison that
        // ignores case would let it through.
        const auto other = replaceEvent({listItem(QStringLiteral("S1"), QStringLiteral("X"), QStringLiteral("changed"))});
        const auto ours = replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("X"), QStringLiteral("changed"))});
        QTest::newRow("another station (uids compare by case)") << true << ReplaceEvents{other};
        QTest::newRow("an event without data") << true << ReplaceEvents{std::make_shared<XmppReplaceItemEvent>()};
        QTest::newRow("an empty list") << true << ReplaceEvents{};
        // The event names "s1", and the episode shown has that same uid. What keeps the event out
        // is the playback type alone.
        QTest::newRow("no station shown") << false << ReplaceEvents{ours};
    }
    void replaceEventsThatChangeNothing()
    {
        QFETCH(bool, radio);
        QFETCH(ReplaceEvents, events);
        if (radio) {
            m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("kept")));
        } else {
            auto episode = std::make_shared<BroadcastPodcastEpisodeDownload>();
            // Given the uid of the event on purpose: with a different one the row would pass even
            // if the playback type were not looked at.
            episode->episodeUID = QStringLiteral("s1");
            episode->displayPubDate = QStringLiteral("kept");
            m_info->FillCustomEpisodeSMTC(episode);
        }
        updateAndWait(Status::Playing);
        // Starts listening after the first update, whose change would otherwise be counted.
        MprisListener listener(m_bus.address(), MediaControls::ServiceName);
        raiseReplace(events);
        // The handler runs on this thread; a marker event behind it shows it had its turn.
        QCoreApplication::processEvents();
        // Type and uid are set by hand so that the marker event fits in every row, the episode row
        // included. This must come after the earlier events were handled, since the handler
        // compares with what the info holds when it runs.
        m_info->SetPlaybackType(Corvane::Common::PlaybackType::RADIO);
        m_info->SetItemUid(QStringLiteral("marker"));
        raiseReplace({replaceEvent({listItem(QStringLiteral("marker"), QStringLiteral("M"), QStringLiteral("marker"))})});
        // Exactly one change, and it is the marker. Had one of the earlier events changed
        // something, that change would come first in the list.
        QTRY_COMPARE(listener.changes.size(), 1);
        QCOMPARE(listener.changedTitle(0),
                 QStringLiteral("marker"));
    }

    // A stopped station keeps showing Stopped when its song changes.
    void replaceKeepsThePlayersStatus()
    {
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T")));
        updateAndWait(Status::Stopped);
        // The event brings a song but no status. The recording player is set to what was
        // published, so that the update made for the pushed song can find Stopped there.
        m_player.status = Status::Stopped;
        raiseReplace({replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("B"), QStringLiteral("New song"))})});
        QTRY_COMPARE(m_controls->metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("New song"));
        QCOMPARE(status(), QStringLiteral("Stopped"));
    }

    void deactivatedWorkerIgnoresReplaceEventsAndKeys()
    {
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("kept")));
        updateAndWait(Status::Playing);
        // The worker object lives on after this. What follows is about deactivation itself and not
        // about what its destructor would undo.
        m_worker->deactivate();
        QVERIFY(!m_worker->isActive());
        // Deactivation must take the handler off the event, not just make it return early. This
        // also means that no other worker is subscribed in this test.
        QVERIFY(!m_replace.hasHandlers());
        raiseReplace({replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("B"), QStringLiteral("changed"))})});
        // The controls stay registered without an active worker, so playerctl still finds the
        // player and prints nothing. The key simply has no taker.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        QVERIFY(m_player.pressed.isEmpty());
        QCOMPARE(title(), QStringLiteral("kept"));
    }

    void covers_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("served");
        QTest::newRow("no cover: the default, as a file") << QString() << false;
        // An entry that starts with a slash is a path on the test server. The test body turns it
        // into a full address.
        QTest::newRow("served cover: fetched into the cache") << QStringLiteral("/cover.png") << true;
        // The server has no route for this path, so the fetch fails and the update still has to
        // end, with the default cover.
        QTest::newRow("missing cover on the server: the default") << QStringLiteral("/missing.png") << false;
        QTest::newRow("package address: the default") << QStringLiteral("ms-appx:///Assets/Other.png") << false;
        QTest::newRow("app-internal address: the default") << QStringLiteral("qrc:/Assets/Other.png") << false;
        // A station may not point the controls at a file on this machine, whereas a local file
        // entity may name its own cover, as localFileCoverOnDisk() shows.
        QTest::newRow("server names a local file: the default") << QStringLiteral("file:///etc/hostname") << false;
        QTest::newRow("other scheme: the default") << QStringLiteral("ftp://127.0.0.1/c.png") << false;
    }
    void covers()
    {
        QFETCH(QString, cover);
        QFETCH(bool, served);
        // The server's address is known at run time and not in the data table. A null cover does
        // not start with a slash, so it goes through unchanged.
        const QString address = cover.startsWith(u'/') ? m_coverServer.url(cover) : cover;
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T"), address));
        updateAndWait(Status::Playing);
        const QString art = artUrl();
        const QUrl url(art);
        QVERIFY2(url.isLocalFile(), qPrintable(art));
        QVERIFY2(QFileInfo(url.toLocalFile()).isFile(), qPrintable(art));
        // Holds for the default cover too. It is packaged as a Qt resource, which other processes
        // cannot open, so it has to be written out as a real file in the cache folder.
        QVERIFY(url.toLocalFile().startsWith(m_covers->folder()));
        QFile packaged(QStringLiteral(":/Assets/Square150x150Logo.scale-100.png"));
        QVERIFY(packaged.open(QIODevice::ReadOnly));
        // The two possible pictures differ by the bytes added in initTestCase(), so this also
        // tells which one was chosen.
        QCOMPARE(fileBytes(art), served ? m_coverBytes : packaged.readAll());
    }

    // The default cover is written once and then reused; a cover already fetched is not fetched again.
    void coversAreWrittenOnce()
    {
        const QString first = m_covers->DefaultCoverUrl();
        // Writing the file again would move its modification time, even with the same content. The
        // second call must leave both the address and the time as they are.
        const QDateTime written = QFileInfo(QUrl(first).toLocalFile()).lastModified();
        QCOMPARE(m_covers->DefaultCoverUrl(), first);
        QCOMPARE(QFileInfo(QUrl(first).toLocalFile()).lastModified(), written);

        // Earlier tests have fetched from the same server, and their requests would be counted
        // below.
        m_coverServer.clearRequests();
        // The query makes this an address the shared cache has not seen. With the plain
        // "/cover.png" the picture could already be there from covers(), and the count would be 0
        // instead of 1.
        const QString address = m_coverServer.url(QStringLiteral("/cover.png?again"));
        // The first round fetches the cover, and the second must be served from the cache, which
        // leaves one request in all.
        for (int round = 0; round < 2; ++round) {
            m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T"), address));
            updateAndWait(Status::Playing);
        }
        QCOMPARE(m_coverServer.requests().size(), 1);
        QCOMPARE(fileBytes(artUrl()), m_coverBytes);
    }

    // The player's own worker only updates: beside the activation's worker, an event still
    // updates the panel once and a key still reaches the player once.
    void playersOwnWorkerDoublesNothing()
    {
        // Gets neither the replace event nor a player, so it has nothing to listen to and nobody
        // to pass keys to. The worker from init() is active beside it with both.
        CustomSmtcWorker own(*m_controls, m_info, nullptr, *m_covers, nullptr);
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("Started")));
        bool done = false;
        auto running = startUpdate(own, m_info, Status::Playing, done);
        QTRY_VERIFY(done);
        QCOMPARE(title(), QStringLiteral("Started"));

        MprisListener listener(m_bus.address(), MediaControls::ServiceName);
        raiseReplace({replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("B"), QStringLiteral("Pushed"))})});
        QTRY_COMPARE(listener.changes.size(), 1);
        // A second event as a marker, raised after the first change has been seen. With one update
        // for each event the total comes to two.
        raiseReplace({replaceEvent({listItem(QStringLiteral("s1"), QStringLiteral("B"), QStringLiteral("Marker"))})});
        QTRY_COMPARE(listener.changes.size(), 2);
        QCOMPARE(listener.changedTitle(0), QStringLiteral("Pushed"));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        QCOMPARE(m_player.pressed, QList<Button>{Button::Next});
    }

    // Where the device shows no pictures with its controls, the art stays as it was.
    void noArtOnAPhone()
    {
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T")));
        updateAndWait(Status::Playing);
        // The desktop update above has published art, so there is a known address to compare with.
        const QString before = artUrl();
        Corvane::Common::LocalSettings::SetDeviceFamily(Corvane::Common::DeviceFamily::MOBILE);
        // Names a picture the server really has, under an address that is new to the cache. If the
        // art stays the same, that is due to the device family and not to a failed fetch.
        m_info->FillCustomRadioSMTC(station(QStringLiteral("s2"), QStringLiteral("B"), QStringLiteral("Phone"),
                                            m_coverServer.url(QStringLiteral("/cover.png?phone"))));
        updateAndWait(Status::Playing);
        // Set back before the comparisons, because a failing QCOMPARE returns from the test at
        // once and would leave the phone setting on for the tests that follow.
        Corvane::Common::LocalSettings::SetDeviceFamily(Corvane::Common::DeviceFamily::DESKTOP);
        // The new title shows that the update did go through, so the unchanged art is not the sign
        // of a lost update.
        QCOMPARE(title(), QStringLiteral("Phone"));
        QCOMPARE(artUrl(), before);
    }

    // A local file's own cover on disk is shown as it is.
    void localFileCoverOnDisk()
    {
        // Lies beside the "covers" folder and not in it. The address expected at the end therefore
        // also shows that the picture was not copied into the cache.
        const QString path = m_cacheDir.filePath(QStringLiteral("own-cover.png"));
        QFile own(path);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("own cover");
        // Closed so that the content is on disk before the worker looks for the file.
        own.close();
        auto local = std::make_shared<BroadcastLocalSingleFileEntity>();
        local->file->displayName = QStringLiteral("With cover");
        local->file->cover = path;
        m_info->FillCustomLocalSMTC(local);
        // No clock is installed here, so the wait for a local file takes its real half second,
        // well within the time QTRY_VERIFY allows by default.
        updateAndWait(Status::Playing);
        QCOMPARE(artUrl(), QUrl::fromLocalFile(path).toString());
    }
};

CORVANE_TEST_MAIN(TestCustomSmtcWorker)
#include "tst_CustomSmtcWorker.moc"
