/*
 * Drives a PlayerComponent through play, stop, volume, repeat, key presses and failures against
 * local servers and a private session bus. Before a case, init() builds the controllers module and
 * a component on it; the case sends commands through switchTo() and then compares the player
 * state, the controllers list, the desktop controls and the requests the catalogue received. The
 * media player, the clock, the settings and the HTTP defaults are shared by the whole process, so
 * a case that changes them relies on init(), cleanup() or its own guard to put them back. Cases
 * run in the order of declaration, which the last one depends on.
 */
#include "common/files/FolderWorker.h"
#include "common/settings/ApplicationSettings.h"
#include "controller/ControllerStatusUpdater.h"
#include "controller/StateModule.h"
#include "controller/stream/StreamController.h"
#include "platform/core/Clock.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/net/HttpClient.h"
#include "tests/helpers/RecordingPlayerStates.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/ScriptedStreamServer.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestCertificate.h"
#include "tests/viewmodel/modules/playback/RadioFixture.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Corvane;
using Common::ControllerState;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::ShadowPlayerState;
using Platform::MediaControls;
using Platform::MediaPlayer;
using Tests::RecordingPlayerStates;
using Tests::ScriptedStreamServer;
using Tests::SwitchPeers;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Playback::PlayerComponent;

// Initialised before main(), so the temporary home is in place before the test object reads
// settings or asks for the songs folder.
static const QString g_home = Corvane::Tests::useTemporaryHome();

// QFETCH and the columns below carry these enums as QVariant values. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PlaybackType)
Q_DECLARE_METATYPE(PlaybackCommand)
Q_DECLARE_METATYPE(ShadowPlayerState)
Q_DECLARE_METATYPE(MediaControls::PlaybackStatus)

namespace {

using Episode = PlayerComponent::EpisodeData;
using LocalFile = PlayerComponent::LocalFileData;

// OnSmtcButtonPressed can also be called with the button alone, so the address of the two-argument
// signal has to be picked by its argument types before QSignalSpy can take it.
const auto pressedSignal =
    qOverload<MediaControls::Button, std::shared_ptr<ViewModel::Modules::Playback::CustomSmtcInfo>>(
        &PlayerComponent::OnSmtcButtonPressed);

// The podcast's id is derived from the episode's: "e1" gives "podcast-e1". The address goes in
// unchecked, which lets a case pass a file address and see how the component takes it.
Episode episode(const QString& uid, const QString& url)
{
    auto item = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
    item->episodeUID = uid;
    item->podcastUID = QStringLiteral("podcast-") + uid;
    item->mediaType = QStringLiteral("audio");
    item->url = url;
    return item;
}

// A song in the recordings folder of cut songs.
LocalFile recordedSong(const QString& fullName)
{
    // The broadcast and place types are the same two words songsFolder() uses, so the component
    // looks for the name where initTestCase() put the songs. The name is not cleaned here:
    // "../song.mp3" reaches the component as written.
    auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    entity->file->broadcastType = QStringLiteral("radio");
    entity->file->placeType = QStringLiteral("individual");
    entity->file->mediaType = QStringLiteral("audio");
    entity->file->fullName = fullName;
    entity->file->displayName = fullName;
    return entity;
}

QString songsFolder()
{
    return Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
}

} // namespace

// Members are destroyed in reverse order: the component goes first, then the controllers module,
// then the recorder and the servers they work with. A new member that the component uses belongs
// above m_player.
class TestPlayerComponent : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    // Source of the session, the request object, the controllers module and the stations; also the
    // place to ask how many listeners the mount has and what the catalogue was sent.
    SwitchPeers m_peers;
    // Has episode.mp3 as its content, so "/e1.mp3" plays although no file of that name exists.
    Tests::RangeFileServer m_episodes;
    QTemporaryDir m_work;
    // Holds the target of link.mp3, so that the link in the songs folder leads out of it.
    QTemporaryDir m_outside;
    // Keeps the player states by controller id. It outlives the components that write to it, hence
    // the clear() in init().
    RecordingPlayerStates m_states;
    // Outlives the case that installs it: the cleanup still reads the clock.
    Platform::FixedClock m_clock;
    // The component works on this module by reference, so it has to live longer than m_player.
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::shared_ptr<PlayerComponent> m_player;

    // Needs m_controllers to be set. A component still in use is deactivated before this is called
    // again, because both would act on the one player and the one bus name.
    std::shared_ptr<PlayerComponent> makeComponent()
    {
        return std::make_shared<PlayerComponent>(m_peers.session, m_peers.request, *m_controllers, &m_states);
    }

    // Returns when the switch's task has finished, which for a play can be before sound runs.
    // Callers therefore poll for PLAYING, while a stop can be compared directly. The item of a
    // kind that is not played stays null.
    void switchTo(PlayerComponent& player, PlaybackType type, PlaybackCommand command,
                  PlayerComponent::Station station = nullptr, Episode episodeData = nullptr, LocalFile file = nullptr)
    {
        Tests::awaitTask(
            player.SwitchThePlayback(type, command, std::move(station), std::move(episodeData), std::move(file)));
    }

    // The state reports the server received for an item, in order.
    QStringList reportsOf(const QString& itemId) const
    {
        // The whole last path segment has to match: for "s1" the path must end in
        // "/broadcast/common/update_state/s1", so a report for "xs1" is not counted.
        QStringList states;
        const QByteArray path = "/broadcast/common/update_state/" + itemId.toUtf8();
        for (const auto& seen : m_peers.catalogue.requests()) {
            if (!seen.path.endsWith(path))
                continue;
            const QByteArray target = seen.request.target;
            // "new_state=" is 10 characters long, so the value starts 10 after its position and is
            // cut at the next "&": "new_state=play&" gives "play".
            const QByteArray state = target.mid(target.indexOf("new_state=") + 10);
            states.append(QString::fromUtf8(state.left(state.indexOf('&'))));
        }
        return states;
    }

    // The process-wide player behind the component, for checking what really reached it and not
    // just what the component says.
    MediaPlayer& player() { return Platform::PlayerKeeper::Instance().Player(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The http source reads the proxy settings; from a settings store on the private bus it
        // would end the process with SIGTERM when that bus goes at the end.
        qputenv("GSETTINGS_BACKEND", "memory");
        // With sync=true the sink discards sound at the pace of the stream's clock. Without it a
        // 30 s episode would be over almost at once, and no case could find it still playing.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        // The private bus has to run before a component is made, since the component takes its
        // media controls name there.
        QVERIFY(m_bus.start());
        QString error;
        // QSKIP in initTestCase() skips the whole test object: without its peers no case could say
        // anything.
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
        const QString mp3 = m_work.filePath(QStringLiteral("episode.mp3"));
        // 30 s is long enough to be still playing while a case makes its checks, and it is the
        // length the Duration() check in switching() counts on.
        QVERIFY(Tests::AudioFixtures::makeMp3At(mp3, 30.0));
        QVERIFY(m_episodes.start());
        m_episodes.setContentFile(mp3);
        // One second, so that the case about a song's end gets there quickly; long.mp3 is for the
        // row that must find the song still playing.
        QVERIFY(Tests::AudioFixtures::makeMp3At(QDir(songsFolder()).filePath(QStringLiteral("song.mp3")), 1.0));
        QVERIFY(Tests::AudioFixtures::makeMp3At(QDir(songsFolder()).filePath(QStringLiteral("long.mp3")), 30.0));
        // A real, playable file: when link.mp3 is refused, it is for where the link leads and not
        // for a missing or broken target.
        QVERIFY(Tests::AudioFixtures::makeMp3At(m_outside.filePath(QStringLiteral("secret.mp3")), 1.0));
        QVERIFY(QFile::link(m_outside.filePath(QStringLiteral("secret.mp3")),
                            QDir(songsFolder()).filePath(QStringLiteral("link.mp3"))));
    }

    void init()
    {
        // volume() leaves other values in the store, and a component takes its starting volume
        // from there, so this comes before makeComponent().
        Common::ApplicationSettings::SetVolumeValue(QStringLiteral("100"));
        m_controllers = m_peers.controllers();
        m_states.clear();
        m_player = makeComponent();
    }

    void cleanup()
    {
        // The component stops first, while its controllers still exist. StopAllControllers() then
        // takes what a playback stop leaves, such as a station that records.
        if (m_player)
            switchTo(*m_player, PlaybackType::UNKNOWN, PlaybackCommand::STOP);
        Tests::awaitTask(m_controllers->StopAllControllers());
        // A controller leaves the list some time after its stop, so the list is polled. A new case
        // must not start beside controllers of the old one.
        QTRY_VERIFY(m_controllers->ControllersList().isEmpty());
        // No listener left (or, after the last case, no station).
        QTRY_VERIFY_WITH_TIMEOUT(m_peers.listeners() <= 0, 20000);
        // As an activation replaces it: a media end or failure still on its way finds it inactive.
        if (m_player)
            m_player->deactivate();
        // The component goes before the module it holds by reference.
        m_player.reset();
        m_controllers.reset();
        Platform::Clock::setCurrent(nullptr);
    }

    // What one switch leaves: the player's state, the controllers that stay, what the desktop's
    // controls show and what the server was told.
    void switching_data()
    {
        QTest::addColumn<PlaybackType>("type");
        QTest::addColumn<PlaybackCommand>("command");
        // A keyword for switching(): "station", "dead station", "episode" and "file episode" build
        // the matching item, an empty text builds none, and other text is the name of a local
        // file.
        QTest::addColumn<QString>("item");
        QTest::addColumn<ShadowPlayerState>("state");
        QTest::addColumn<int>("controllers");
        QTest::addColumn<MediaControls::PlaybackStatus>("controls");
        QTest::addColumn<QStringList>("reports");

        const auto Stopped = MediaControls::PlaybackStatus::Stopped;
        const auto Playing = MediaControls::PlaybackStatus::Playing;
        // What the controls show before anything was published. Rows that expect it claim that the
        // command had no effect at all, and switching() then also demands that no state change was
        // signalled.
        const auto Closed = MediaControls::PlaybackStatus::Closed;
        QTest::newRow("a station plays and is reported")
            << PlaybackType::RADIO << PlaybackCommand::PLAY << "station" << ShadowPlayerState::PLAYING << 1 << Playing
            << QStringList{QStringLiteral("play")};
        QTest::newRow("an episode plays from its address and is reported")
            << PlaybackType::EPISODE << PlaybackCommand::PLAY << "episode" << ShadowPlayerState::PLAYING << 1 << Playing
            << QStringList{QStringLiteral("play")};
        QTest::newRow("a recorded song plays from its folder, unreported")
            << PlaybackType::LOCAL << PlaybackCommand::PLAY << "long.mp3" << ShadowPlayerState::PLAYING << 1 << Playing
            << QStringList();
        // The player is STOPPED before and after, so the effect shows only in the controls, which
        // go from Closed to Stopped.
        QTest::newRow("stop while nothing plays still updates the controls")
            << PlaybackType::UNKNOWN << PlaybackCommand::STOP << "" << ShadowPlayerState::STOPPED << 0 << Stopped
            << QStringList();
        QTest::newRow("play of no type only stops the player")
            << PlaybackType::UNKNOWN << PlaybackCommand::PLAY << "" << ShadowPlayerState::STOPPED << 0 << Stopped
            << QStringList();
        QTest::newRow("pause changes nothing") << PlaybackType::RADIO << PlaybackCommand::PAUSE << "station"
                                               << ShadowPlayerState::STOPPED << 0 << Closed << QStringList();
        QTest::newRow("next changes nothing") << PlaybackType::RADIO << PlaybackCommand::NEXT << "station"
                                              << ShadowPlayerState::STOPPED << 0 << Closed << QStringList();
        // song.mp3 exists and would play, so it is the command alone that keeps everything as it
        // was.
        QTest::newRow("an unknown command changes nothing")
            << PlaybackType::LOCAL << PlaybackCommand::UNKNOWN << "song.mp3" << ShadowPlayerState::STOPPED << 0
            << Closed << QStringList();
        QTest::newRow("a station that does not start is never shown playing")
            << PlaybackType::RADIO << PlaybackCommand::PLAY << "dead station" << ShadowPlayerState::STOPPED << 0
            << Stopped << QStringList();
        // The server hears "stop" with no "play" before it. The dead station above differs: it is
        // not reported at all.
        QTest::newRow("an episode address that is no http(s) gives up and its controller goes")
            << PlaybackType::EPISODE << PlaybackCommand::PLAY << "file episode" << ShadowPlayerState::STOPPED << 0
            << Stopped << QStringList{QStringLiteral("stop")};
        QTest::newRow("a local name leaving its folder upwards is refused")
            << PlaybackType::LOCAL << PlaybackCommand::PLAY << "../song.mp3" << ShadowPlayerState::STOPPED << 0
            << Stopped << QStringList();
        QTest::newRow("a local name with a folder is refused")
            << PlaybackType::LOCAL << PlaybackCommand::PLAY << "sub/song.mp3" << ShadowPlayerState::STOPPED << 0
            << Stopped << QStringList();
        QTest::newRow("a local link out of its folder is refused")
            << PlaybackType::LOCAL << PlaybackCommand::PLAY << "link.mp3" << ShadowPlayerState::STOPPED << 0 << Stopped
            << QStringList();
        QTest::newRow("a missing local file is refused")
            << PlaybackType::LOCAL << PlaybackCommand::PLAY << "missing.mp3" << ShadowPlayerState::STOPPED << 0
            << Stopped << QStringList();
    }

    void switching()
    {
        QFETCH(PlaybackType, type);
        QFETCH(PlaybackCommand, command);
        QFETCH(QString, item);
        QFETCH(ShadowPlayerState, state);
        QFETCH(int, controllers);
        QFETCH(MediaControls::PlaybackStatus, controls);
        QFETCH(QStringList, reports);

        PlayerComponent::Station station;
        Episode episodeData;
        LocalFile file;
        QString itemId;
        // The second argument says whether the station can really be played; both rows use the id
        // "s1".
        if (item == u"station" || item == u"dead station") {
            itemId = QStringLiteral("s1");
            station = m_peers.station(itemId, item == u"station");
        } else if (item == u"episode" || item == u"file episode") {
            // The file address points to an existing, playable mp3, so the scheme is the one thing
            // that can make it fail.
            itemId = QStringLiteral("e1");
            episodeData = episode(itemId,
                                  item == u"episode"
                                      ? m_episodes.url(QStringLiteral("/e1.mp3"))
                                      : QUrl::fromLocalFile(m_work.filePath(QStringLiteral("episode.mp3"))).toString());
        } else if (!item.isEmpty()) {
            file = recordedSong(item);
        }
        // Created before the switch, so that a change which is undone again would still be
        // counted.
        QSignalSpy states(m_player.get(), &PlayerComponent::currentPlaybackStateChanged);
        switchTo(*m_player, type, command, station, episodeData, file);

        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), state, 15000);
        // Compared without waiting: once the state is right, the number of controllers has to be
        // right too.
        QCOMPARE(m_controllers->ControllersList().size(), controllers);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->Smtc().publishedStatus(), controls, 5000);
        if (!itemId.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(reportsOf(itemId), reports, 5000);
        // A state that is STOPPED from the start proves little by itself; zero signals show that
        // it did not move in between.
        if (controls == MediaControls::PlaybackStatus::Closed)
            QCOMPARE(states.count(), 0);
        if (controllers == 1) {
            const auto playing = m_controllers->GetCurrentPlayingController();
            QVERIFY(playing);
            // The state recorded for the controller, the player's own state and the controls'
            // status have to agree while it plays.
            QCOMPARE(m_states.statesOf(playing->ControllerId()).last(), ShadowPlayerState::PLAYING);
            QCOMPARE(m_player->CurrentSmtcStatus(), MediaControls::PlaybackStatus::Playing);
        }
        // The length is known only after the stream has been read far enough, hence the polling.
        // The file lasts 30 s; 29000 ms leaves room for the encoder's rounding.
        if (type == PlaybackType::EPISODE && controllers == 1)
            QTRY_VERIFY(m_player->Duration() > std::chrono::milliseconds(29000));
    }

    // Before its controller exists a station shows CONNECTING through the status updater; then
    // its controller publishes; a stop takes the controller away, the player leaves the mount
    // and the server hears "stop".
    void aStationConnectsPlaysAndStops()
    {
        const auto station = m_peers.station(QStringLiteral("s1"));
        switchTo(*m_player, PlaybackType::RADIO, PlaybackCommand::PLAY, station);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
        const auto seen = m_states.seen();
        QVERIFY(!seen.isEmpty());
        // The first record carries the station's own id and is marked as handed, since no
        // controller was there to publish it. The records after it must not be marked so.
        QCOMPARE(seen.first().controllerId, QStringLiteral("s1"));
        QVERIFY(seen.first().handed);
        QCOMPARE(seen.first().playerState, ShadowPlayerState::CONNECTING);
        QCOMPARE(seen.first().controllerState, Common::ControllerState::MANUAL);
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY2(!seen.at(i).handed, "a controller's states come from the controller");

        // A stop needs no station: the component knows what it is playing.
        switchTo(*m_player, PlaybackType::RADIO, PlaybackCommand::STOP);
        // No polling here: when the awaited stop returns, the player state is already STOPPED. The
        // controller, the connection and the report may follow later.
        QCOMPARE(m_player->CurrentPlaybackState(), ShadowPlayerState::STOPPED);
        QTRY_VERIFY(m_controllers->ControllersList().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(reportsOf(QStringLiteral("s1")),
                                  (QStringList{QStringLiteral("play"), QStringLiteral("stop")}), 5000);
        QTRY_COMPARE(m_player->Smtc().publishedStatus(), MediaControls::PlaybackStatus::Stopped);
    }

    // A station that records as well keeps its controller and its connection when its
    // playback stops; only its player state goes to STOPPED.
    void aRecordedStationRecordsOnAfterItsPlaybackStops()
    {
        const auto station = m_peers.station(QStringLiteral("s1"));
        switchTo(*m_player, PlaybackType::RADIO, PlaybackCommand::PLAY, station);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
        // The shared pointer keeps the controller at hand after the player has moved on to the
        // episode.
        const auto controller = m_controllers->GetCurrentPlayingController();
        QVERIFY(controller);
        // This flag is what makes the difference: the playback's stop then leaves the controller
        // in the list.
        controller->setIsRecordingController(true);
        // No STOP is sent. Playing the episode ends the station's playback by itself, and the
        // server still hears "stop" for it.
        switchTo(*m_player, PlaybackType::EPISODE, PlaybackCommand::PLAY, nullptr,
                 episode(QStringLiteral("e1"), m_episodes.url(QStringLiteral("/e1.mp3"))));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
        // One controller for the recording station and one for the episode.
        QCOMPARE(m_controllers->ControllersList().size(), 2);
        QVERIFY(!controller->IsPlayingController());
        QCOMPARE(m_states.statesOf(QStringLiteral("s1")).last(), ShadowPlayerState::STOPPED);
        // The recording still listens to the mount; 0 would mean that the stop had cut the
        // connection.
        QCOMPARE(m_peers.listeners(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(reportsOf(QStringLiteral("s1")),
                                  (QStringList{QStringLiteral("play"), QStringLiteral("stop")}), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(reportsOf(QStringLiteral("e1")), QStringList{QStringLiteral("play")}, 5000);
        controller->setIsRecordingController(false);
    }

    void volume_data()
    {
        QTest::addColumn<QString>("stored");
        // A negative number means that SetVolume() is not called and the row tests the stored
        // value alone.
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("volume");
        // What the settings hold afterwards. A stored text that is out of range or no number is
        // written back corrected: "250" becomes "100", and so does "loud".
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("muted");

        const double none = -1;
        QTest::newRow("a stored 0 starts silent and muted") << "0" << none << 0.0 << "0" << true;
        QTest::newRow("a stored whole number is the volume") << "40" << none << 40.0 << "40" << false;
        QTest::newRow("a stored text that is no number plays at full volume")
            << "loud" << none << 100.0 << "100" << false;
        QTest::newRow("a stored volume above 100 is clamped") << "250" << none << 100.0 << "100" << false;
        QTest::newRow("a stored negative volume is clamped to silence") << "-5" << none << 0.0 << "0" << true;
        // The component keeps 55.7 and the player gets 0.557, but the store holds a whole number,
        // cut off and not rounded: "55", not "56".
        QTest::newRow("a fraction is kept without it") << "100" << 55.7 << 55.7 << "55" << false;
        QTest::newRow("a volume set to 0 mutes") << "100" << 0.0 << 0.0 << "0" << true;
    }

    void volume()
    {
        QFETCH(QString, stored);
        QFETCH(double, set);
        QFETCH(double, volume);
        QFETCH(QString, kept);
        QFETCH(bool, muted);

        // The order matters: the value is stored first because the component reads it when it is
        // made, and the component from init() is deactivated before another takes over the shared
        // player.
        Common::ApplicationSettings::SetVolumeValue(stored);
        m_player->deactivate();
        m_player = makeComponent();
        // Created after the component, so that notices from its start are not counted.
        QSignalSpy notices(m_player.get(), &PlayerComponent::PropertyChanged);
        if (set >= 0)
            m_player->SetVolume(set);
        QCOMPARE(m_player->Volume(), volume);
        // The component counts from 0 to 100, the player from 0 to 1: 40 becomes 0.4.
        QCOMPARE(player().volume(), volume / 100.0);
        QCOMPARE(Common::ApplicationSettings::VolumeValue(), kept);
        QCOMPARE(m_player->IsMuted(), muted);
        if (set >= 0) {
            // Both notices are sent even when muting does not change, as with 55.7, and IsMuted
            // comes before Volume.
            QCOMPARE(notices.count(), 2);
            QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("IsMuted"));
            QCOMPARE(notices.at(1).at(0).toString(), QStringLiteral("Volume"));
        }
    }

    void repeatStepsThroughThreeStates()
    {
        QSignalSpy notices(m_player.get(), &PlayerComponent::repeatStateChanged);
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            m_player->SwitchRepeatOption();
            seen.append(m_player->RepeatState());
        }
        // Starting from 0 the steps are 1, 2, back to 0, then 1 again, with one notice for each
        // step.
        QCOMPARE(seen, (QList<int>{1, 2, 0, 1}));
        QCOMPARE(notices.count(), 4);
        // A value outside 0 to 2 is accepted as it is, and stepping does not bring it back into
        // the cycle. The two calls together add one notice: 4 before, 5 after.
        m_player->SetRepeatState(7);
        m_player->SwitchRepeatOption();
        QCOMPARE(m_player->RepeatState(), 7);
        QCOMPARE(notices.count(), 5);
    }

    // After three activations, each replacing the one before, a song's end is handled once: by
    // the last component, no earlier than 1.5 s on the platform clock after the end.
    void aLocalEndIsRaisedOnceAfterThreeActivations()
    {
        Platform::FixedClock& clock = m_clock;
        // From here on platform time stands still unless the test advances it, so the delay after
        // the end can be measured exactly.
        Platform::Clock::setCurrent(&clock);
        // The replaced components are kept alive on purpose: were they released, an end handled by
        // one of them could not be seen.
        QList<std::shared_ptr<PlayerComponent>> components{m_player};
        for (int i = 0; i < 2; ++i) {
            components.last()->deactivate();
            components.append(makeComponent());
        }
        m_player = components.last();
        // QSignalSpy cannot be copied, so the list holds shared pointers to the spies, in the
        // order of the components.
        QList<std::shared_ptr<QSignalSpy>> ends;
        for (const auto& component : components)
            ends.append(std::make_shared<QSignalSpy>(component.get(), &PlayerComponent::OnMediaFilePlaybackEnded));

        switchTo(*m_player, PlaybackType::LOCAL, PlaybackCommand::PLAY, nullptr, nullptr,
                 recordedSong(QStringLiteral("song.mp3")));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 10000);
        // The end stops the song and its controller.
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 10000);
        QTRY_VERIFY(m_controllers->ControllersList().isEmpty());

        // The clock moves in steps of 100 ms, each given time to be seen.
        qint64 advanced = 0;
        // Stops at the first signal from the last component, or after 5 s of platform time if none
        // comes. The real wait of 150 ms lets the component notice each step.
        while (ends.last()->isEmpty() && advanced < 5000) {
            clock.advanceMs(100);
            advanced += 100;
            QTest::qWait(150);
        }
        QVERIFY2(advanced >= 1500, qPrintable(QString::number(advanced)));
        // Due at 1500 ms; two further steps of 100 ms are allowed for a signal that is noticed
        // late.
        QVERIFY2(advanced <= 1700, qPrintable(QString::number(advanced)));
        // Another 5 s of platform time, in which a second signal or one from a replaced component
        // would show up.
        for (int i = 0; i < 10; ++i) {
            clock.advanceMs(500);
            QTest::qWait(20);
        }
        QCOMPARE(ends.at(0)->count(), 0);
        QCOMPARE(ends.at(1)->count(), 0);
        QCOMPARE(ends.at(2)->count(), 1);
    }

    // A replaced component leaves the player, the keys and the bus: a press reaches only the
    // component of the last activation.
    void aDeactivatedComponentIgnoresPresses()
    {
        QSignalSpy first(m_player.get(), pressedSignal);
        m_player->deactivate();
        // An empty name means that the component has left the bus. The next one can own the
        // service name only after that.
        QVERIFY(m_player->Smtc().busName().isEmpty());
        auto next = makeComponent();
        QSignalSpy second(next.get(), pressedSignal);
        QCOMPARE(next->Smtc().busName(), MediaControls::ServiceName);
        // Pressed directly on the replaced component, so the press is dropped by the component
        // itself and not merely because the bus no longer leads to it.
        m_player->OnSmtcButtonPressed(MediaControls::Button::Play);
        next->OnSmtcButtonPressed(MediaControls::Button::Next);
        QCOMPARE(first.count(), 0);
        QCOMPARE(second.count(), 1);
        QCOMPARE(second.at(0).at(0).value<MediaControls::Button>(), MediaControls::Button::Next);
        // cleanup() works on m_player, so the active component has to be the one it finds there.
        m_player = next;
    }

    // An https episode plays only against the CA file the client trusts; a failed one shows
    // STOPPED, its controller goes and the controls say Stopped.
    void anHttpsEpisodeIsVerified_data()
    {
        QTest::addColumn<bool>("rightCa");
        QTest::newRow("the server's own CA plays") << true;
        QTest::newRow("another CA fails and stops") << false;
    }

    void anHttpsEpisodeIsVerified()
    {
        QFETCH(bool, rightCa);
        QTemporaryDir certificates;
        Tests::TestCertificate server;
        Tests::TestCertificate other;
        QVERIFY(QDir(certificates.path()).mkpath(QStringLiteral("server")));
        QVERIFY(QDir(certificates.path()).mkpath(QStringLiteral("other")));
        // Both certificates are made for the loopback address the server uses, so they differ in
        // who is trusted and not in the name they cover.
        QVERIFY(server.make(certificates.filePath(QStringLiteral("server")), QStringLiteral("IP:127.0.0.1")));
        QVERIFY(other.make(certificates.filePath(QStringLiteral("other")), QStringLiteral("IP:127.0.0.1")));
        Tests::HttpTestServer https;
        QVERIFY(https.startTls(server.certificateFile, server.keyFile));
        Tests::HttpTestRoute route;
        route.headers = {{"Content-Type", "audio/mpeg"}};
        route.body = Tests::AudioFixtures::readFile(m_work.filePath(QStringLiteral("episode.mp3")));
        https.setPathRoute(QStringLiteral("/e2.mp3"), route);
        // The catalogue's CA stays trusted, so the server reports still go out.
        const Platform::HttpClientSettings before = Platform::HttpClient::defaultSettings();
        const QString bundle = certificates.filePath(QStringLiteral("bundle.pem"));
        QFile bundleFile(bundle);
        QVERIFY(bundleFile.open(QIODevice::WriteOnly));
        // The line break keeps the two certificates apart if the first file does not end with one;
        // an END and a BEGIN marker on the same line would spoil the bundle.
        bundleFile.write(Tests::AudioFixtures::readFile(before.caFile) + '\n'
                         + Tests::AudioFixtures::readFile(rightCa ? server.certificateFile : other.certificateFile));
        // Closing writes out what is still buffered, before a client reads the bundle by its path.
        bundleFile.close();
        Platform::HttpClientSettings settings = before;
        settings.caFile = bundle;
        Platform::HttpClient::setDefaultSettings(settings);
        // A failed check leaves the function early, and the defaults are shared by later cases, so
        // the guard restores them on every way out. It is declared after the temporary folder and
        // so runs before the bundle is deleted.
        const auto restore = qScopeGuard([&] { Platform::HttpClient::setDefaultSettings(before); });

        switchTo(*m_player, PlaybackType::EPISODE, PlaybackCommand::PLAY, nullptr,
                 episode(QStringLiteral("e2"), https.url(QStringLiteral("/e2.mp3"))));
        if (rightCa) {
            QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
            QCOMPARE(m_controllers->ControllersList().size(), 1);
            return;
        }
        // Waits for the controller to go. The player state is STOPPED before the episode even
        // starts, so waiting for that would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_controllers->ControllersList().isEmpty(), 15000);
        QCOMPARE(m_player->CurrentPlaybackState(), ShadowPlayerState::STOPPED);
        QTRY_COMPARE(m_player->Smtc().publishedStatus(), MediaControls::PlaybackStatus::Stopped);
        // The final state could hide a short PLAYING; the recorded history would not.
        QVERIFY(!m_states.statesOf(QStringLiteral("e2")).contains(ShadowPlayerState::PLAYING));
    }

    // A station whose server stops sending while it plays (the connection stays open): once
    // what came has played, the player and the station's controller show BUFFERING, the
    // controller stays started; when the bytes come again both show PLAYING again. A feed that
    // never comes back is lost after the reader's time-out: the controller publishes its error
    // and the player ends STOPPED, the controller gone.
    void aStalledFeedShowsBuffering_data()
    {
        QTest::addColumn<bool>("resumes");
        QTest::newRow("the feed stalls: BUFFERING, then it resumes: PLAYING again") << true;
        QTest::newRow("the feed never resumes: the controller's error, then STOPPED") << false;
    }

    void aStalledFeedShowsBuffering()
    {
        QFETCH(bool, resumes);
        // One second of sound: 128 kbit/s are 16000 bytes a second. With the single length byte of
        // an empty metadata block, a second takes metaint + 1 bytes on the wire.
        constexpr int metaint = 16000;
        const QString mp3 = m_work.filePath(QStringLiteral("stalling.mp3"));
        // The bit rate has to be constant, or the bytes the test lets through could not be counted
        // as seconds.
        QVERIFY(Tests::AudioFixtures::makeMp3At(mp3, 12.0,
                                                {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")}));
        ScriptedStreamServer::Script script =
            Tests::RadioFixture::loopedStation(Tests::AudioFixtures::readFile(mp3), metaint);
        // The bytes of the last step are sent only as far as allowMetered() permits, which is how
        // the test makes the feed stall and run again with the connection open.
        script.last() = ScriptedStreamServer::metered(script.last().bytes);
        ScriptedStreamServer server;
        server.setScript(script);
        // The first block, which the reader keeps for itself; the rest would go into the ring
        // alone before the player takes its channel.
        server.allowMetered(metaint + 1);
        QVERIFY(server.start());

        // Every status the station's controller publishes, of any kind.
        QList<std::pair<ControllerState, ShadowPlayerState>> published;
        // Guards the list between the updater's callback and the check at the end, which need not
        // run on the same thread.
        QMutex publishedMutex;
        // Declared after the list and the mutex that its callback captures by reference, so it is
        // destroyed before them.
        const Platform::EventSubscription controllerStates =
            Controller::ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.subscribe(
                [&](std::shared_ptr<Types::LivingItems::ControllerStatus> status, Common::UpdateType) {
                    if (status->ControllerId() == QStringLiteral("dry")) {
                        QMutexLocker lock(&publishedMutex);
                        published.append({status->ControllerStateIndex(), status->PlayerStateIndex()});
                    }
                });
        // BUFFERING counts only after the first PLAYING, because a station may also buffer before
        // it starts. With BUFFERING, PLAYING the search from index 1 finds nothing; one more
        // BUFFERING at index 2 makes it true.
        const auto playingThenBuffering = [this] {
            const auto states = m_states.statesOf(QStringLiteral("dry"));
            const qsizetype playing = states.indexOf(ShadowPlayerState::PLAYING);
            return playing >= 0 && states.indexOf(ShadowPlayerState::BUFFERING, playing) > playing;
        };

        switchTo(*m_player, PlaybackType::RADIO, PlaybackCommand::PLAY,
                 m_peers.stationAt(QStringLiteral("dry"), server.url()));
        // Five seconds for the player, then nothing.
        server.allowMetered(6 * (metaint + 1));
        QTRY_VERIFY_WITH_TIMEOUT(playingThenBuffering(), 30000);
        QCOMPARE(m_player->CurrentPlaybackState(), ShadowPlayerState::BUFFERING);
        const auto controller = m_controllers->GetCurrentPlayingController();
        QVERIFY(controller);
        QCOMPARE(controller->StateOperator().Status()->PlayerStateIndex(), ShadowPlayerState::BUFFERING);
        QCOMPARE(controller->StateOperator().Status()->ControllerStateIndex(), ControllerState::STARTED);
        // The desktop goes on showing Playing during a stall; buffering is visible in the player
        // and controller states only.
        QCOMPARE(m_player->Smtc().publishedStatus(), MediaControls::PlaybackStatus::Playing);
        // Still the first connection: the stall has not caused a reconnect.
        QCOMPARE(server.connectionCount(), 1);

        if (resumes) {
            // Lifts the limit for good, so the same connection carries on.
            server.allowMetered(std::numeric_limits<qint64>::max());
            QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 20000);
            QCOMPARE(m_states.statesOf(QStringLiteral("dry")).last(), ShadowPlayerState::PLAYING);
            QCOMPARE(controller->StateOperator().Status()->ControllerStateIndex(), ControllerState::STARTED);
            // The very same controller object plays on; a new one would mean that the station had
            // been started again.
            QCOMPARE(m_controllers->GetCurrentPlayingController(), controller);
            return;
        }
        // The long limit leaves time for the reader's time-out to pass before the stream counts as
        // lost.
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_controllers->ControllersList().isEmpty(), 10000);
        {
            QMutexLocker lock(&publishedMutex);
            // Finds the first published error. The checks that follow cover that entry and
            // everything after it.
            const auto lost = std::find_if(published.cbegin(), published.cend(),
                                           [](const auto& one) { return one.first == ControllerState::ERROR; });
            QVERIFY2(lost != published.cend(), "the lost stream's error reaches the lists");
            // From the loss on nothing claims the station plays.
            QVERIFY(std::none_of(lost, published.cend(),
                                 [](const auto& one) { return one.second == ShadowPlayerState::PLAYING; }));
            // Compared after the controllers list is empty, so that the stop following the error
            // has been published as well.
            QCOMPARE(published.last(), std::make_pair(ControllerState::STOPPED, ShadowPlayerState::STOPPED));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_player->Smtc().publishedStatus(), MediaControls::PlaybackStatus::Stopped, 5000);
    }

    // The mount goes away while the station plays: the player shows STOPPED, the controller is
    // stopped, the controls show Stopped. Runs last: the station's server is gone afterwards.
    void aKilledMountEndsStopped()
    {
        switchTo(*m_player, PlaybackType::RADIO, PlaybackCommand::PLAY, m_peers.station(QStringLiteral("s1")));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
        // The controls have to show Playing first, so that the Stopped awaited below is a change
        // caused by the lost mount.
        QTRY_COMPARE(m_player->Smtc().publishedStatus(), MediaControls::PlaybackStatus::Playing);
        // Ends the server itself, not just this connection, so there is nothing to reconnect to.
        // Cases that need a station have to be declared above this one.
        m_peers.icecast->stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->Smtc().publishedStatus(), MediaControls::PlaybackStatus::Stopped, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_controllers->ControllersList().isEmpty(), 10000);
        // With no controller left, the module has no playing controller to hand out and returns
        // null.
        QVERIFY(!m_controllers->GetCurrentPlayingController());
    }
};

CORVANE_TEST_MAIN(TestPlayerComponent)

#include "tst_PlayerComponent.moc"
