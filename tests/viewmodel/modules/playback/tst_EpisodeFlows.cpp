#include "common/settings/ApplicationSettings.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/RecordingPlayerStates.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/ScriptedListSelection.h"
#include "tests/helpers/SharedSession.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Playerctl.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/menus/MenuFlyoutCommand.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/EpisodePageUIElementsModel.h"
#include "viewmodel/playback/ViewUnit.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Corvane;
using Common::MediaType;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::RequestType;
using Common::ResourceType;
using Common::ShadowPlayerState;
using Common::UnitLocation;
using Common::UnitType;
using Platform::MediaControls;
using Types::Podcast::Episode::BroadcastPodcastEpisode;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem;
using Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Playback::PlaybackControllerModule;
using ViewModel::Playback::EpisodePlayback;
using ViewModel::Playback::ViewUnit;
using ContentStates = EpisodePlayback::ContentStates;

// QTest::addColumn and QFETCH carry values as QVariant, so the enums used as data columns have to
// be known to the meta-type system. The declarations stand at global scope, outside the anonymous
// namespace, as the macro requires.
Q_DECLARE_METATYPE(ContentStates)
Q_DECLARE_METATYPE(RequestType)

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The name follows from the id, so "e2" gives "Episode e2". The media type defaults to "audio",
// and a case passes another one where the choice between audio and video matters.
std::shared_ptr<BroadcastPodcastEpisode> episodeOf(const QString& uid, const QString& podcastUid,
                                                   const QString& mediaType = QStringLiteral("audio"))
{
    auto episode = std::make_shared<BroadcastPodcastEpisode>();
    episode->episodeUID = uid;
    episode->podcastUID = podcastUid;
    episode->episodeName = QStringLiteral("Episode ") + uid;
    episode->mediaType = mediaType;
    return episode;
}

// Builds by hand the view that SetUnitData takes to fill a unit. The podcast id is written to the
// podcast and, through episodeOf, to the episode too, so both parts of the view agree on the
// podcast.
std::shared_ptr<BroadcastPodcastSingleEpisodeView> viewOf(const QString& uid, const QString& podcastUid,
                                                          const QString& mediaType = QStringLiteral("audio"))
{
    auto view = std::make_shared<BroadcastPodcastSingleEpisodeView>();
    // Both directions are enabled, so a navigation command is not held back by the view itself.
    view->isNextEnabled = true;
    view->isPreviousEnabled = true;
    view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
    view->data->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
    view->data->podcast->podcastUID = podcastUid;
    view->data->podcast->podcastName = QStringLiteral("Podcast ") + podcastUid;
    view->data->episode = episodeOf(uid, podcastUid, mediaType);
    return view;
}

// A list row holds just the episode. It carries the podcast's id but no podcast name, which is why
// a play from a list shows a name only when the server supplies the podcast's view.
std::shared_ptr<BroadcastPodcastEpisodeDetailListItem> itemOf(const QString& uid, const QString& podcastUid)
{
    auto item = std::make_shared<BroadcastPodcastEpisodeDetailListItem>();
    item->episode = episodeOf(uid, podcastUid);
    return item;
}

// What the catalogue answers where no route was set.
Tests::HttpTestRoute fallback()
{
    Tests::HttpTestRoute route;
    route.body = "{}";
    return route;
}

} // namespace

// The members outlive the single cases, so whatever a case leaves in them has to be undone by init
// or cleanup. The exceptions are the module, the controllers and the navigation pages, which init
// creates anew.
class TestEpisodeFlows : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    // Holds the catalogue server, the session, the request controller and the navigation that the
    // module is activated with. It stays up for the whole run, so its answers are removed after a
    // case.
    Tests::SwitchPeers m_peers;
    // Two servers are needed because each has one content file: this one serves the MP3 and the
    // next one the MP4.
    Tests::RangeFileServer m_audio;
    Tests::RangeFileServer m_video;
    // Holds the generated media files. It has to exist as long as the two file servers read from
    // it.
    QTemporaryDir m_work;
    // Records the player states by item id, which lets a case ask whether "e2" itself reached
    // PLAYING and not merely whether something plays.
    Tests::RecordingPlayerStates m_states;
    ViewModel::ActivePageModel m_page;
    ViewModel::FrameNavigatorViewModel m_frame;
    Tests::ScriptedFrameHost m_host;
    // The grid and the list record their calls separately, so a case can tell which of the two
    // controls a selection went to.
    Tests::ScriptedListSelection m_grid;
    Tests::ScriptedListSelection m_list;
    // A plain pointer into a page owned by the navigation. It is valid from init until cleanup
    // hands the navigation a null page, and the same holds for the episode page below.
    Tests::RecordingListPage* m_podcasts = nullptr;
    Tests::RecordingEpisodePage* m_episodePage = nullptr;
    // The central view model the page navigation sends through, on the same server and session.
    ViewModel::CorvaneViewModel m_central;
    // The module receives a reference to these controllers, so they have to outlive it. Declared
    // before the module, they are also destroyed after it.
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::unique_ptr<PlaybackControllerModule> m_module;

    // Wires a new module to the shared helpers. It needs the controllers and the episode page in
    // place, so init calls it last.
    void activate()
    {
        m_module->ActivateModule(m_page, m_peers.session, m_peers.request, *m_controllers, m_frame, m_peers.navigation,
                                 &m_states);
        // The addresses stay valid from case to case because init assigns fresh values to the same
        // two objects and does not replace them.
        m_module->Episode()->EpisodePageUIElements()->SetUiElements(&m_grid, &m_list);
    }

    // The accessors dereference the current module or page, so they may be used only between init
    // and cleanup. A reference from one case must not be kept for the next.
    EpisodePlayback& episodes() const { return *m_module->Episode(); }
    ViewModel::Playback::PlaybackStates& states() const { return *m_module->States(); }
    // Reads the state of the recording page that init gave to the navigation, so a case sees the
    // same list and episode data as the module does.
    ViewModel::EpisodePageStateModel& pageState() const { return *m_episodePage->EpisodePageState(); }

    // The catalogue names the episode's download record; a video episode is the MP4.
    void serveEpisode(const QString& uid, const QString& podcastUid, const QString& mediaType = QStringLiteral("audio"))
    {
        // The number in TYPE matches the entry of that number in TYPES, and this is how the record
        // names its type. The url decides which file the player loads: exactly "video" gives the
        // MP4, any other media type the MP3.
        QJsonObject record{
            {QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.EpisodeDownload"), 1}}},
            {QStringLiteral("TYPE"), 1},
            {QStringLiteral("episodeUID"), uid},
            {QStringLiteral("podcastUID"), podcastUid},
            {QStringLiteral("episodeName"), QStringLiteral("Episode ") + uid},
            {QStringLiteral("mediaType"), mediaType},
            {QStringLiteral("url"),
             mediaType == u"video" ? m_video.url(QStringLiteral("/v.mp4")) : m_audio.url(QStringLiteral("/a.mp3"))}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(record).toJson(QJsonDocument::Compact);
        // For "e2" the path ends in /broadcastepisode/e2/episode. An episode without such a route
        // gets the fallback answer, which holds no url to play, so a case has to serve an episode
        // before it can start.
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcastepisode/") + uid + QStringLiteral("/episode"),
                                 route);
    }

    // The server's view of a podcast.
    void servePodcastView(const QString& podcastUid, const QString& name)
    {
        // The view carries the podcast's id and name and no episodes. That is enough for the flows
        // that take the podcast's details from it or open its page.
        QJsonObject view{
            {QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.SinglePodcastView"), 1}}},
            {QStringLiteral("TYPE"), 1},
            {QStringLiteral("data"),
             QJsonObject{
                 {QStringLiteral("podcast"),
                  QJsonObject{{QStringLiteral("podcastUID"), podcastUid}, {QStringLiteral("podcastName"), name}}}}}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(view).toJson(QJsonDocument::Compact);
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcast/podcast/browse/HomeView/OnePodcast/") + podcastUid,
                                 route);
    }

    // The server's answer to next or previous: the single view of that episode.
    void serveNavigation(const QString& direction, const QString& uid, const QString& podcastUid)
    {
        // The answer has the same nested form as viewOf but arrives as JSON, so it passes through
        // the real parsing. The episode has no url here; starting it needs a record from
        // serveEpisode as well.
        QJsonObject view{
            {QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.SingleEpisodeView"), 1}}},
            {QStringLiteral("TYPE"), 1},
            {QStringLiteral("isNextEnabled"), true},
            {QStringLiteral("isPreviousEnabled"), true},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("podcast"),
                          QJsonObject{{QStringLiteral("podcastUID"), podcastUid},
                                      {QStringLiteral("podcastName"), QStringLiteral("P")}}},
                         {QStringLiteral("episode"),
                          QJsonObject{{QStringLiteral("episodeUID"), uid},
                                      {QStringLiteral("podcastUID"), podcastUid},
                                      {QStringLiteral("mediaType"), QStringLiteral("audio")}}}}}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(view).toJson(QJsonDocument::Compact);
        // The direction is the last part of the path, "next" or "previous", so a request for the
        // wrong direction does not find this answer.
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcast/common/") + direction,
                                 route);
    }

    // The episode page lists these episodes of the podcast.
    void listEpisodes(const QStringList& uids, const QString& podcastUid)
    {
        // The order of the ids sets the row numbers that later checks rely on. With e1, e2 and e3
        // the rows are 0, 1 and 2, so selecting e2 shows up as "SetSelectedIndex 1".
        auto list = std::make_shared<Types::Base::BroadcastListView>();
        QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items;
        for (const QString& uid : uids)
            items << itemOf(uid, podcastUid);
        list->setData(items);
        pageState().SetInternalListViewData(list);
    }

    // Gives false after 15 seconds without PLAYING. The result has to be checked by the caller,
    // since the wait itself does not fail the test.
    bool waitPlaying() const
    {
        // qWaitFor keeps the event loop running while it waits. The start needs that, as the
        // player's notices and the network replies arrive through the loop.
        return QTest::qWaitFor(
            [this] { return m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::PLAYING; }, 15000);
    }

    // An episode plays as the player's own start leaves it: the playing unit holds it and shows
    // it playing (the status updater's part).
    bool playEpisode(const QString& uid, const QString& podcastUid, const QString& mediaType = QStringLiteral("audio"))
    {
        // The record has to be served first, because the start below fetches it from the
        // catalogue. The function returns false instead of using QVERIFY, which would leave only
        // this helper, so callers wrap the call in QVERIFY themselves.
        serveEpisode(uid, podcastUid, mediaType);
        // The playing unit is filled before the start, so it already names the episode when the
        // player begins to report states.
        m_module->SetUnitData(viewOf(uid, podcastUid, mediaType), UnitLocation::PLAYING);
        // Takes the record the way the module does, through the catalogue. A null record ends the
        // helper here, before anything is started.
        auto record = Tests::awaitTask(episodes().GetEpisodeForDownload(uid));
        if (!record)
            return false;
        Tests::awaitTask(episodes().StartPlayEpisode(record));
        if (!waitPlaying())
            return false;
        // Comes after the wait, so the unit is marked as playing only when the player really
        // plays. The media type goes with it, because the check for a playing video looks at this
        // unit.
        showPlaying(mediaType == u"video" ? MediaType::VIDEO : MediaType::AUDIO);
        return true;
    }

    void showPlaying(MediaType mediaType = MediaType::AUDIO)
    {
        // Writes the unit's status alone and leaves the player untouched. Commands that choose
        // between play and stop by the shown status need it to agree with the player.
        const auto& status = states().PlayingUnit()->UnitStatus();
        status->setPlayerStateIndex(ShadowPlayerState::PLAYING);
        status->setMediaType(mediaType);
    }

    // The counterpart of waitPlaying with the same limit: true as soon as the player reports
    // STOPPED, false after 15 seconds.
    bool playerStopped() const
    {
        return QTest::qWaitFor(
            [this] { return m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::STOPPED; }, 15000);
    }

private Q_SLOTS:
    // Runs once before all cases. What it starts stays up until the end, so a failure here keeps
    // the whole class from running.
    void initTestCase()
    {
        // Keeps GSettings in memory, so the run neither reads nor changes the user's stored
        // settings. It has to be set before the first use of GSettings, since the backend is
        // chosen then.
        qputenv("GSETTINGS_BACKEND", "memory");
        // The fake sink needs no sound device. With sync=true it consumes data at the pace of the
        // clock, so a 30 second file stays PLAYING for about that long; without it the file would
        // run through at once and the waits for PLAYING could miss it.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_bus.start());
        QString error;
        // A skip in initTestCase skips the test functions too, so a machine where the peers cannot
        // start reports a skip with the reason and not a row of failures.
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
        const QString mp3 = m_work.filePath(QStringLiteral("episode.mp3"));
        // Thirty seconds leave time for a case to act while the episode still plays; a short file
        // could end by itself and look like a stop made by the command.
        QVERIFY(Tests::AudioFixtures::makeMp3At(mp3, 30.0));
        Tests::AacSpec spec;
        spec.seconds = 20.0;
        const QString mp4 = Tests::AudioFixtures::makeMp4(m_work.path(), spec);
        QVERIFY(!mp4.isEmpty());
        // Each server is started before its url is used, as serveEpisode builds the episode's
        // address from the running server.
        QVERIFY(m_audio.start());
        m_audio.setContentFile(mp3);
        QVERIFY(m_video.start());
        m_video.setContentFile(mp4);
        // The frame is bound to its host once. For that reason init empties the host's records and
        // does not put a new host in its place.
        m_frame.ActivateModule(m_host);
        Tests::shareSession(m_peers.session, *m_central.SessionController(), *m_central.RequestController());
    }

    void init()
    {
        // New controllers for the case are created before the module that will refer to them. The
        // old module is already gone by then, because cleanup resets it.
        m_controllers = m_peers.controllers();
        m_states.clear();
        // Assigning a fresh object drops the recorded calls and any scripted state at once.
        m_grid = Tests::ScriptedListSelection();
        m_list = Tests::ScriptedListSelection();
        m_host.calls.clear();
        m_host.parameters.clear();
        // Both recording pages write to this one log, and shared ownership keeps it alive as long
        // as either page exists.
        auto log = std::make_shared<QStringList>();
        auto podcasts = std::make_unique<Tests::RecordingListPage>(QStringLiteral("podcast"), 1, log);
        // The plain pointer has to be taken before the move, since afterwards the unique_ptr is
        // empty.
        m_podcasts = podcasts.get();
        m_peers.navigation.SetPodcastNavigation(std::move(podcasts));
        auto episodePage = std::make_unique<Tests::RecordingEpisodePage>(1, log);
        m_episodePage = episodePage.get();
        m_peers.navigation.SetEpisodeNavigation(std::move(episodePage));
        // Built on the central view model, so requests sent through the page navigation use the
        // session that initTestCase shared with it.
        m_peers.navigation.SetPageNavigation(std::make_unique<ViewModel::PageNavigationViewModel>(m_central));
        // Cases begin on the episode page with the list layout. A case that needs another page or
        // layout sets it itself, and these two lines undo that for the next one.
        m_page.SetActivePage(Common::ActivePageName::EPISODE);
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        m_module = std::make_unique<PlaybackControllerModule>();
        activate();
    }

    // The order matters: playback stops while the module and its helpers still exist, then the
    // links to the module are cut, and only then is it destroyed.
    void cleanup()
    {
        // Stops whatever plays, with no type and no item named, so it serves for audio, video and
        // stations alike and also after a case that failed halfway.
        Tests::awaitTask(m_module->Player()->SwitchThePlayback(PlaybackType::UNKNOWN, PlaybackCommand::STOP, nullptr,
                                                               nullptr, nullptr));
        Tests::awaitTask(m_controllers->StopAllControllers());
        // The navigation lives on after the module, so its playback units are taken away first.
        // Otherwise it could keep pointers into a destroyed module.
        m_peers.navigation.SetPlaybackUnits(nullptr);
        m_module.reset();
        // After these calls m_podcasts and m_episodePage must not be used until init sets them
        // again.
        m_peers.navigation.SetPodcastNavigation(nullptr);
        m_peers.navigation.SetEpisodeNavigation(nullptr);
        m_peers.navigation.SetPageNavigation(nullptr);
        // Removes the routes of this case, so an episode served here cannot be found by the next
        // case. From then on an unknown path is answered with an empty JSON object.
        m_peers.catalogue.clearAnswers();
        m_peers.catalogue.setFallback(fallback());
        // Gives work still queued from the case, such as late replies or queued signals, a chance
        // to run now and not in the middle of the next case.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // The header's button works per podcast: an episode of the shown podcast that plays stops
    // and nothing starts; otherwise the header's episode starts, after an episode of another
    // podcast has stopped. The footer is hidden either way.
    void headerButton_data()
    {
        // An empty podcast means nothing plays beforehand, and an empty id afterwards means the
        // playing unit ends up clear. The string literals of the rows are stored as QString, which
        // matches the column type.
        QTest::addColumn<QString>("playingPodcast");
        QTest::addColumn<QString>("playingAfter");

        QTest::newRow("with nothing playing the header's episode starts") << ""
                                                                          << "e2";
        QTest::newRow("an episode of the shown podcast stops and nothing starts") << "p1"
                                                                                  << "";
        QTest::newRow("an episode of another podcast stops and the header's starts") << "p2"
                                                                                     << "e2";
    }

    void headerButton()
    {
        QFETCH(QString, playingPodcast);
        QFETCH(QString, playingAfter);

        // The playing episode is e1 and the header's is e2, so the row with p1 has two different
        // episodes of one podcast. It stops without a start, which shows that the button goes by
        // podcast and not by episode.
        if (!playingPodcast.isEmpty())
            QVERIFY(playEpisode(QStringLiteral("e1"), playingPodcast));
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        // The button reads the episode from the header unit, while the footer gets an episode of a
        // third podcast, so a mix-up of the two units would show in the ids.
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::HEADER);
        m_module->SetUnitData(viewOf(QStringLiteral("e3"), QStringLiteral("p3")), UnitLocation::FOOTER);
        // Makes the footer visible on purpose; the check that it is hidden would otherwise hold
        // without any action of the button.
        states().SetIsFooterVisible(true);
        states().SetCoexistenceWithFooter(true);

        Tests::awaitTask(m_module->HeaderPlayPauseButtonClick());
        QVERIFY(!states().IsFooterVisible());
        QCOMPARE(states().ListMargin().bottom(), 0.0);
        QCOMPARE(states().PlayingUnit()->ItemUid(), playingAfter);
        if (playingAfter.isEmpty()) {
            // The unit may be cleared before the player has come to rest, so the stop is waited
            // for.
            QVERIFY(playerStopped());
            QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::UNKNOWN);
            // A mere stop hides the footer but leaves its item in place, whereas a start, checked
            // below, clears it.
            QCOMPARE(states().FooterUnit()->ItemUid(), QStringLiteral("e3"));
            return;
        }
        QVERIFY(states().FooterUnit()->IsClear());
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        // The await ends when the start has been ordered, while PLAYING may be recorded later.
        // Looking for it among the states of e2 also rules out that an earlier e1 satisfies the
        // check.
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e2")).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // The footer's button stops any episode that plays; otherwise it starts the footer's episode,
    // and the footer stays only on a page without its own header item.
    void footerButton_data()
    {
        // The footer stays visible in two different ways: because the footer's episode starts on a
        // page without a header item, or because the click only stops another episode.
        QTest::addColumn<bool>("episodePlays");
        QTest::addColumn<bool>("headerItem");
        QTest::addColumn<bool>("footerVisible");
        QTest::addColumn<QString>("playingAfter");

        QTest::newRow("on a page without a header item the footer stays with its margin")
            << false << false << true << "e2";
        QTest::newRow("under a page's own header item the footer is hidden and cleared")
            << false << true << false << "e2";
        QTest::newRow("another episode that plays stops and the footer's does not start")
            << true << false << true << "";
    }

    void footerButton()
    {
        QFETCH(bool, episodePlays);
        QFETCH(bool, headerItem);
        QFETCH(bool, footerVisible);
        QFETCH(QString, playingAfter);

        // The dashboard has no episode of its own, so whether a header item exists depends on the
        // row alone.
        m_page.SetActivePage(Common::ActivePageName::DASHBOARD);
        if (episodePlays)
            QVERIFY(playEpisode(QStringLiteral("e9"), QStringLiteral("p9")));
        // A station serves as the header item, so the header clearly does not hold the footer's
        // episode.
        if (headerItem)
            m_module->SetUnitData(m_peers.station(QStringLiteral("s1")), UnitLocation::HEADER);
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::FOOTER);

        Tests::awaitTask(m_module->FooterPlayPauseStopButtonClick());
        QCOMPARE(states().IsFooterVisible(), footerVisible);
        // The margin and the footer have to change together: the list keeps FooterMargin free
        // below it while the footer shows, and 0 once it is hidden.
        QCOMPARE(states().ListMargin().bottom(), footerVisible ? PlaybackControllerModule::FooterMargin : 0.0);
        // The footer unit is clear exactly in the rows where the footer is hidden.
        QCOMPARE(states().FooterUnit()->IsClear(), !footerVisible);
        QCOMPARE(states().PlayingUnit()->ItemUid(), playingAfter);
        if (playingAfter.isEmpty()) {
            QVERIFY(playerStopped());
            // The state list of e2 must be empty, not just lack PLAYING. This shows that the
            // footer's episode was not even begun.
            QCOMPARE(m_states.statesOf(QStringLiteral("e2")), QList<ShadowPlayerState>());
            return;
        }
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e2")).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // A list's play of an episode: a station or another episode that plays stops first; the
    // episode that plays stops and nothing starts. The header keeps the selected episode, the
    // list selects the new one, and without the podcast's page the unit keeps the episode's own
    // podcast id (the episode page compares the playing and the selected episode by it).
    void listPlay_data()
    {
        // The prefix of the playing id chooses the kind: "s1" is a station, "e1" and "e2" are
        // episodes. When the chosen id equals the playing one, the click is a stop.
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("starts");

        QTest::newRow("a station that plays stops and the episode starts") << "s1"
                                                                           << "e2" << true;
        QTest::newRow("another episode takes the place of the one that plays") << "e1"
                                                                               << "e2" << true;
        QTest::newRow("the episode that plays stops and nothing starts") << "e2"
                                                                         << "e2" << false;
    }

    void listPlay()
    {
        QFETCH(QString, playing);
        QFETCH(QString, chosen);
        QFETCH(bool, starts);

        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        // The header holds e1 in all rows although e2 is chosen, so a play from the list that
        // overwrote the header would be noticed.
        m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        if (playing.startsWith(u's')) {
            Tests::awaitTask(m_module->ContextPlayClick(m_peers.station(playing)));
            QVERIFY(waitPlaying());
            showPlaying();
            // The station was started through the module, which works on the units too. Setting
            // the header again makes the starting point the same as in the episode rows.
            m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        } else {
            QVERIFY(playEpisode(playing, QStringLiteral("p1")));
        }
        serveEpisode(chosen, QStringLiteral("p1"));
        // Forgets the states from the preparation. In the last row e2 has already played, and its
        // old PLAYING would otherwise make the check for no new start fail.
        m_states.clear();

        Tests::awaitTask(m_module->ContextPlayPauseButtonClick(itemOf(chosen, QStringLiteral("p1"))));
        QCOMPARE(states().HeaderUnit()->ItemUid(), QStringLiteral("e1"));
        if (!starts) {
            QVERIFY(playerStopped());
            QCOMPARE(m_states.statesOf(chosen).contains(ShadowPlayerState::PLAYING), false);
            return;
        }
        QCOMPARE(states().PlayingUnit()->ItemUid(), chosen);
        // No podcast view is served in this case, so the podcast's name stays empty while its id
        // comes from the episode itself. listPlayTakesThePodcastOfItsView covers the case with a
        // view.
        QCOMPARE(states().PlayingUnit()->AdditionalUid(), QStringLiteral("p1"));
        QCOMPARE(states().PlayingUnit()->UnitDetail1(), QString());
        QVERIFY(!states().IsFooterVisible());
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        // Row 1 is e2 in the list of e1 and e2. The row is scrolled into view before it is
        // selected, and the comparison fixes that order.
        QCOMPARE(m_list.calls, (QStringList{QStringLiteral("ScrollIntoView 1"), QStringLiteral("SetSelectedIndex 1")}));
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(chosen).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // A list's stop: the episode stops, the footer goes and the page's views are reset.
    void listStopResetsThePage()
    {
        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        QVERIFY(playEpisode(QStringLiteral("e2"), QStringLiteral("p1")));
        // The header shows e1 and e2 of the same podcast plays, so this opens the second area. The
        // check after it makes sure there is something for the stop to reset.
        Tests::awaitTask(episodes().SetDualEpisodesStates(ContentStates::State100));
        QVERIFY(episodes().EpisodePageUIElements()->PlayedEpisodeNameAreaVisibility());
        states().SetIsFooterVisible(true);

        Tests::awaitTask(episodes().ContextEpisodeStopClick(itemOf(QStringLiteral("e2"), QStringLiteral("p1"))));
        QVERIFY(playerStopped());
        QVERIFY(!states().IsFooterVisible());
        QCOMPARE(states().ListMargin().bottom(), 0.0);
        QVERIFY(episodes().EpisodePageUIElements()->IsItemLinkinActive());
        QVERIFY(!episodes().EpisodePageUIElements()->PlayedEpisodeNameAreaVisibility());
    }

    // One episode area or two: two only while another episode of the header's podcast plays.
    void dualOrSingleView_data()
    {
        // The episode that plays is always e1, so the podcast and the header's id decide the row.
        // With p1 and header e2 there are two areas; header e1 or podcast p2 leaves one.
        QTest::addColumn<QString>("playingPodcast");
        QTest::addColumn<QString>("headerEpisode");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<ContentStates>("state");
        QTest::addColumn<bool>("playedName");
        QTest::addColumn<bool>("selectedDate");
        QTest::addColumn<int>("selectedLines");
        QTest::addColumn<bool>("margin");

        // With two areas the content state divides the room. At State100 the selected episode
        // keeps its date and one line of description; at State50 the date goes and three lines are
        // allowed.
        QTest::newRow("another episode of the shown podcast plays: both, full size")
            << "p1"
            << "e2" << false << ContentStates::State100 << true << true << 1 << false;
        QTest::newRow("another episode of the shown podcast plays: both, half size")
            << "p1"
            << "e2" << false << ContentStates::State50 << true << false << 3 << false;
        QTest::newRow("the header's own episode plays: one")
            << "p1"
            << "e1" << false << ContentStates::State100 << false << true << 3 << true;
        QTest::newRow("an episode of another podcast plays: one")
            << "p2"
            << "e2" << false << ContentStates::State100 << false << true << 3 << true;
        // The extra margin belongs to the single view, but not in this row, where the player is
        // paused at State25. The date is shown all the same.
        QTest::newRow("a paused player shows one")
            << "p1"
            << "e2" << true << ContentStates::State25 << false << true << 3 << false;
        QTest::newRow("nothing playing at State0 only collapses the played area")
            << ""
            << "e2" << false << ContentStates::State0 << false << true << 3 << true;
    }

    void dualOrSingleView()
    {
        QFETCH(QString, playingPodcast);
        QFETCH(QString, headerEpisode);
        QFETCH(bool, paused);
        QFETCH(ContentStates, state);
        QFETCH(bool, playedName);
        QFETCH(bool, selectedDate);
        QFETCH(int, selectedLines);
        QFETCH(bool, margin);

        if (!playingPodcast.isEmpty())
            QVERIFY(playEpisode(QStringLiteral("e1"), playingPodcast));
        // Pauses the player directly, without a command of the module, and waits until it has
        // really paused. The pause takes effect asynchronously, so the view could otherwise still
        // be computed for a playing player.
        if (paused) {
            m_module->Player()->CurrentPlayer().pause();
            QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlayer().state(), Platform::MediaPlayer::State::Paused,
                                      10000);
        }
        // The header always belongs to p1 and is set after the start, so the comparison runs
        // against the final pair of header and playing unit.
        m_module->SetUnitData(viewOf(headerEpisode, QStringLiteral("p1")), UnitLocation::HEADER);
        const auto& ui = *episodes().EpisodePageUIElements();
        // The spy has to exist before the call. It expects exactly one notice in every row, also
        // where the played area ends hidden, so bound views are told once per call and do not
        // flicker through a middle value.
        QSignalSpy playedNotices(
            &ui, &ViewModel::Playback::EpisodePageUIElementsModel::playedEpisodeNameAreaVisibilityChanged);
        Tests::awaitTask(episodes().SetDualEpisodesStates(state));
        QCOMPARE(ui.PlayedEpisodeNameAreaVisibility(), playedName);
        QCOMPARE(ui.SelectedEpisodePubDateVisibility(), selectedDate);
        QCOMPARE(ui.SelectedEpisodeDescriptionMaxLines(), selectedLines);
        QCOMPARE(ui.AdditionalMarginVisibility(), margin);
        QVERIFY(!ui.PlayedEpisodeDescriptionVisibility());
        QCOMPARE(playedNotices.count(), 1);
        QCOMPARE(episodes().ContentState(), state);
    }

    // The list follows the playing episode in the control of the layout; without a match
    // nothing is selected, and the link ends active either way.
    void linkSelectedItem_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QStringList>("listCalls");
        QTest::addColumn<QStringList>("gridCalls");

        // Rows count from 0, so e3 in the list of e1, e2 and e3 is row 2. The same two calls are
        // expected in the list or the grid, depending on the layout.
        const QStringList second{QStringLiteral("ScrollIntoView 2"), QStringLiteral("SetSelectedIndex 2")};
        QTest::newRow("the list layout selects in the list") << "List"
                                                             << "e3" << second << QStringList();
        QTest::newRow("a tile layout selects in the grid") << "SmallTiles"
                                                           << "e3" << QStringList() << second;
        QTest::newRow("an episode not in the list selects nothing") << "List"
                                                                    << "e9" << QStringList() << QStringList();
    }

    void linkSelectedItem()
    {
        QFETCH(QString, layout);
        QFETCH(QString, playing);
        QFETCH(QStringList, listCalls);
        QFETCH(QStringList, gridCalls);

        // The layout is set before linking, because it decides which control gets the selection.
        // init puts it back to the list.
        Common::ApplicationSettings::SetLayoutStyle(layout);
        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")}, QStringLiteral("p1"));
        // Only the unit is filled and nothing is played, since linking goes by the id in the
        // playing unit.
        m_module->SetUnitData(viewOf(playing, QStringLiteral("p1")), UnitLocation::PLAYING);
        Tests::awaitTask(episodes().LinkSelectedItem());
        // Both controls are compared in all rows, so a selection sent to the wrong one or to both
        // would fail.
        QCOMPARE(m_list.calls, listCalls);
        QCOMPARE(m_grid.calls, gridCalls);
        QVERIFY(episodes().EpisodePageUIElements()->IsItemLinkinActive());
    }

    // Next and previous on the episode page: the episode the server names fills the header,
    // becomes the page's episode and starts at once, the old one of the same podcast stopped.
    // An answer without an episode changes nothing.
    void nextAndPreviousOnTheEpisodePage_data()
    {
        // An empty name stands for an answer without a view. Then the header has to stay at e2,
        // the episode the case starts from.
        QTest::addColumn<RequestType>("direction");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("headerAfter");

        QTest::newRow("next starts the episode the server names") << RequestType::NAVIGATE_NEXT << "e3"
                                                                  << "e3";
        QTest::newRow("previous starts the episode the server names") << RequestType::NAVIGATE_PREVIOUS << "e1"
                                                                      << "e1";
        QTest::newRow("an answer without a view changes nothing") << RequestType::NAVIGATE_NEXT << ""
                                                                  << "e2";
    }

    void nextAndPreviousOnTheEpisodePage()
    {
        QFETCH(RequestType, direction);
        QFETCH(QString, named);
        QFETCH(QString, headerAfter);

        const QString path = direction == RequestType::NAVIGATE_NEXT ? QStringLiteral("next")
                                                                     : QStringLiteral("previous");
        // An empty object is still a valid reply, so this row tests a server that names no episode
        // and not a failed request.
        if (named.isEmpty()) {
            Tests::HttpTestRoute empty;
            empty.body = "{}";
            m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                         + QStringLiteral("/broadcast/common/") + path,
                                     empty);
        } else {
            // Two answers are needed: the navigation names the episode, and its own record
            // supplies the url with which it starts.
            serveNavigation(path, named, QStringLiteral("p1"));
            serveEpisode(named, QStringLiteral("p1"));
        }
        // The starting episode e2 is in the middle, so both directions have a neighbour in the
        // list, e1 at row 0 and e3 at row 2.
        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")}, QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::HEADER);
        QVERIFY(playEpisode(QStringLiteral("e2"), QStringLiteral("p1")));
        m_states.clear();

        Tests::awaitTask(m_module->NavigateNextPreviouse(direction, QStringLiteral("episode"), false, true, true));
        // One key press may send just one request, and it is counted in the row without a view as
        // well.
        QCOMPARE(m_peers.requestsTo("/broadcast/common/" + path.toUtf8()), 1);
        QCOMPARE(states().HeaderUnit()->ItemUid(), headerAfter);
        if (named.isEmpty()) {
            // Without a named episode the old one keeps its place in the unit and keeps playing;
            // it must not be stopped before the answer is known to be usable.
            QCOMPARE(states().PlayingUnit()->ItemUid(), QStringLiteral("e2"));
            QCOMPARE(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::PLAYING);
            return;
        }
        // The page's own data must follow the header, as the page would otherwise still describe
        // e2 while another episode plays.
        QCOMPARE(pageState().SingleEpisodeData()->data->episode->episodeUID, named);
        // For previous the server names e1, which is row 0; for next it names e3, which is row 2.
        QCOMPARE(pageState().PlayingEpisodeIndex(), named == u"e1" ? 0 : 2);
        QCOMPARE(states().PlayingUnit()->ItemUid(), named);
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(named).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // Keys on an episode started on its page: play/pause toggles the header and next asks the
    // server for the episode's next; each ends with the list linked to what plays.
    void mediaKeysOnAnEpisode_data()
    {
        // An empty request means the key must not lead to a navigation request, any other text
        // that it must lead to exactly one.
        QTest::addColumn<MediaControls::Button>("button");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<QByteArray>("request");

        QTest::newRow("pause stops the header's episode") << MediaControls::Button::Pause << true << QByteArray();
        QTest::newRow("next asks for the episode's next")
            << MediaControls::Button::Next << false << QByteArray("common/next?resource=episode");
        QTest::newRow("fast forward does nothing") << MediaControls::Button::FastForward << false << QByteArray();
    }

    void mediaKeysOnAnEpisode()
    {
        QFETCH(MediaControls::Button, button);
        QFETCH(bool, stops);
        QFETCH(QByteArray, request);

        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::HEADER);
        // Started with the header's button and not with playEpisode, so the module itself records
        // the episode as the resource that the keys then act on.
        Tests::awaitTask(m_module->HeaderPlayPauseButtonClick());
        QVERIFY(waitPlaying());
        showPlaying();
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        // Drops the calls and requests of the start, so the counts below belong to the key alone.
        m_list.calls.clear();
        m_peers.catalogue.clearRequests();

        Tests::awaitTask(m_module->SmtcCommandButtonClick(button));
        int asked = 0;
        // Counts both directions, so a key that asked for the wrong one, or for both, would also
        // be noticed.
        for (const auto& seen : m_peers.catalogue.requests())
            asked += seen.request.target.contains("common/next") || seen.request.target.contains("common/previous") ? 1
                                                                                                                    : 0;
        QCOMPARE(asked, request.isEmpty() ? 0 : 1);
        if (!request.isEmpty())
            QCOMPARE(m_peers.requestsTo("/broadcast/common/next"), 1);
        // No answer for next is set up, so the server names no episode and e2 plays on. That is
        // why the next row expects PLAYING, just like the key without an effect.
        if (stops)
            QVERIFY(playerStopped());
        else
            QCOMPARE(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::PLAYING);
        const bool acted = button != MediaControls::Button::FastForward;
        // The list is expected to stay untouched for fast forward, which does not act, and for
        // pause, after which no episode plays to link to. For next the value is !true || false,
        // which is false, so linking calls must have been recorded.
        QCOMPARE(m_list.calls.isEmpty(), !acted || stops);
    }

    // A header or list command first stops a video episode that plays; a paused video or an
    // audio episode stays.
    void aVideoEpisodeStopsFirst_data()
    {
        // The last column is both the expected return value and the expected state of the player.
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("stopped");

        QTest::newRow("a video that plays is stopped") << "video" << false << true;
        QTest::newRow("a paused video stays paused") << "video" << true << false;
        QTest::newRow("an audio episode stays") << "audio" << false << false;
    }

    void aVideoEpisodeStopsFirst()
    {
        QFETCH(QString, mediaType);
        QFETCH(bool, paused);
        QFETCH(bool, stopped);

        QVERIFY(playEpisode(QStringLiteral("e1"), QStringLiteral("p1"), mediaType));
        // Changes only the status in the playing unit while the player itself runs on. The
        // decision is thus seen to follow the unit, and the player is still expected to be PLAYING
        // in the paused row.
        if (paused)
            states().PlayingUnit()->UnitStatus()->setPlayerStateIndex(ShadowPlayerState::PAUSED);
        // The task's result says whether a stop was made, and the player is compared afterwards to
        // confirm that the result matches what happened.
        QCOMPARE(Tests::awaitTask(episodes().CheckForVideoPlaybackStopNecessity()), stopped);
        QCOMPARE(m_module->Player()->CurrentPlaybackState(),
                 stopped ? ShadowPlayerState::STOPPED : ShadowPlayerState::PLAYING);
    }

    // The footer's open action for an episode of the podcast whose page is open selects and
    // shows the episode there and goes to the page's top, without a request.
    void spawnFromFooterOnTheOpenEpisodePage()
    {
        // The header and the footer hold different episodes of one podcast, so the open page
        // already lists the footer's episode and it can be shown from there. It is row 1.
        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::FOOTER);
        ViewModel::CorvaneViewModel central;
        // What the earlier cases sent may still be on its way on a loaded machine.
        m_peers.catalogue.waitForQuiet(300);
        m_peers.catalogue.clearRequests();
        Tests::awaitTask(m_module->SpawnFromFooter(&central));
        // Here the row is selected before it is scrolled into view, the reverse of the order when
        // a play links the list, and the page goes to its top last.
        QCOMPARE(m_list.calls,
                 (QStringList{QStringLiteral("SetSelectedIndex 1"), QStringLiteral("ScrollIntoView 1"),
                              QStringLiteral("ScrollToTop")}));
        QVERIFY(m_host.calls.isEmpty());
        // Collects the paths and does not just count them, so a failure names the request that was
        // sent.
        QStringList targets;
        for (const auto& request : m_peers.catalogue.requests())
            targets << QString::fromLatin1(request.path);
        QCOMPARE(targets, QStringList());
    }

    // A podcast plays its latest episode: "audio" (exact) in the footer, with the header cleared
    // and the station that played replaced; anything else opens the episode page with the order
    // to play, and only when the server answers the podcast's view.
    void podcastPlay_data()
    {
        // Just the exact text "audio" leads to the footer. The rows with "Audio" and with an empty
        // text fix that the comparison minds case and that an unknown type goes to the episode
        // page.
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<bool>("podcastView");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<bool>("opens");

        QTest::newRow("an audio podcast plays in the footer") << "audio" << true << true << false;
        QTest::newRow("a video podcast opens its episode page") << "video" << true << false << true;
        QTest::newRow("a capitalised Audio counts as video") << "Audio" << true << false << true;
        QTest::newRow("an empty media type counts as video") << "" << true << false << true;
        QTest::newRow("a video podcast without its view opens nothing") << "video" << false << false << false;
    }

    void podcastPlay()
    {
        QFETCH(QString, mediaType);
        QFETCH(bool, podcastView);
        QFETCH(bool, footer);
        QFETCH(bool, opens);

        m_page.SetActivePage(Common::ActivePageName::DASHBOARD);
        // A station plays first, so the case can check that the podcast's episode replaces it.
        Tests::awaitTask(m_module->ContextPlayClick(m_peers.station(QStringLiteral("s1"))));
        QVERIFY(waitPlaying());
        // Fills the header, so that it being cleared by a play in the footer, or kept otherwise,
        // can be seen.
        m_module->SetUnitData(m_peers.station(QStringLiteral("s1")), UnitLocation::HEADER);
        ViewModel::NavigationTuple navigation;
        // The scripted result of the podcast page. The answer object exists in all rows, and only
        // the view inside it is left out when the server is to give none.
        navigation.answer = std::make_shared<Types::Base::BroadcastAnswer>();
        if (podcastView)
            navigation.answer->BroadcastSingleViewAnswer =
                std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>();
        m_podcasts->navigationResult = navigation;
        auto podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
        podcast->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        podcast->podcast->podcastUID = QStringLiteral("p1");
        // The media type of the list item decides between footer and page. The record served below
        // is always audio, so the rows differ in that one value.
        podcast->latestEpisode = episodeOf(QStringLiteral("e5"), QStringLiteral("p1"), mediaType);
        serveEpisode(QStringLiteral("e5"), QStringLiteral("p1"));
        // Removes the station's states from the preparation; its STOPPED at the end can then only
        // come from this play.
        m_states.clear();

        Tests::awaitTask(m_module->ContextPodcastPlayClick(podcast));
        QCOMPARE(m_host.calls, opens ? QStringList{QStringLiteral("Navigate EpisodePage")} : QStringList());
        // The order to start playing travels as pageKind in the navigation parameter, since the
        // episode is begun by the page that opens and not by this click.
        if (opens)
            QCOMPARE(m_host.parameters.at(0).value<ViewModel::NavigationTuple>().pageKind,
                     QStringLiteral("immediately_start_to_play"));
        // In the rows without a footer the click itself plays nothing: the header keeps the
        // station and e5 has no recorded state, even when the page was opened.
        if (!footer) {
            QCOMPARE(states().HeaderUnit()->ItemUid(), QStringLiteral("s1"));
            QCOMPARE(m_states.statesOf(QStringLiteral("e5")), QList<ShadowPlayerState>());
            return;
        }
        QCOMPARE(states().FooterUnit()->ItemUid(), QStringLiteral("e5"));
        QCOMPARE(states().PlayingUnit()->ItemUid(), QStringLiteral("e5"));
        QVERIFY(states().HeaderUnit()->IsClear());
        QVERIFY(states().IsFooterVisible());
        QCOMPARE(states().ListMargin().bottom(), PlaybackControllerModule::FooterMargin);
        // The new episode and the old station are waited for separately, as their notices need not
        // arrive in a fixed order.
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e5")).contains(ShadowPlayerState::PLAYING), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("s1")).contains(ShadowPlayerState::STOPPED), 15000);
    }

    // A list's podcast by its status: playing stops whatever episode plays, paused starts it,
    // without a status nothing happens.
    void podcastListCommand_data()
    {
        // The status is an int so that -1 can stand for a podcast without a status object, a value
        // the player states do not provide.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("playsAfter");

        QTest::newRow("a podcast shown playing stops") << int(ShadowPlayerState::PLAYING) << false;
        QTest::newRow("a podcast shown paused starts") << int(ShadowPlayerState::PAUSED) << true;
        QTest::newRow("a podcast without a status does nothing") << -1 << true;
    }

    void podcastListCommand()
    {
        QFETCH(int, status);
        QFETCH(bool, playsAfter);

        // The episode that plays belongs to p7, not to the clicked podcast p1. The stop in the
        // first row therefore goes by the shown status and does not compare podcasts.
        QVERIFY(playEpisode(QStringLiteral("e1"), QStringLiteral("p7")));
        auto podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
        podcast->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        podcast->podcast->podcastUID = QStringLiteral("p1");
        // Either sets a status that names e5 or removes it explicitly, so the last row does not
        // depend on what a new podcast holds by default.
        if (status >= 0) {
            auto shown = std::make_shared<Types::LivingItems::ControllerStatus>();
            shown->setPlayerStateIndex(ShadowPlayerState(status));
            shown->setControllerId(QStringLiteral("e5"));
            podcast->podcast->setStatus(shown);
        } else {
            podcast->podcast->setStatus(nullptr);
        }
        podcast->latestEpisode = episodeOf(QStringLiteral("e5"), QStringLiteral("p1"));
        serveEpisode(QStringLiteral("e5"), QStringLiteral("p1"));

        Tests::awaitTask(m_module->ContextPlayPauseButtonClick(podcast));
        if (!playsAfter) {
            QVERIFY(playerStopped());
            return;
        }
        // The paused row must now play e5, the podcast's latest episode, while the row without a
        // status must still have e1, as if there had been no click.
        const QString playing = status >= 0 ? QStringLiteral("e5") : QStringLiteral("e1");
        QCOMPARE(states().PlayingUnit()->ItemUid(), playing);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(playing).contains(ShadowPlayerState::PLAYING), 15000);
        // The states are not cleared in this case, so for e1 the recorded PLAYING may come from
        // the preparation. This last check makes sure that the player was not stopped since.
        QCOMPARE(m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::STOPPED, false);
    }

    // The context menu's podcast actions reach the podcast flow through the playback commands
    // the module serves.
    void theMenuPlaysAndStopsAPodcast()
    {
        m_page.SetActivePage(Common::ActivePageName::DASHBOARD);
        // The menu knows the module only through this interface, and the conversion makes the case
        // use the same entry as the menu does.
        ViewModel::PlaybackCommands* commands = m_module.get();
        ViewModel::MenuFlyoutCommand menu(&m_peers.navigation, &m_frame, commands, nullptr, nullptr);
        auto podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
        podcast->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        podcast->podcast->podcastUID = QStringLiteral("p1");
        podcast->latestEpisode = episodeOf(QStringLiteral("e5"), QStringLiteral("p1"));
        serveEpisode(QStringLiteral("e5"), QStringLiteral("p1"));

        // The outcome is polled, as there is no task here to wait for. The podcast has no status
        // yet, so the action's name alone tells the menu to play.
        menu.Execute({QStringLiteral("Play"), QStringLiteral("StartPodcastListen"), podcast, QString()});
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e5")).contains(ShadowPlayerState::PLAYING), 15000);
        QCOMPARE(states().FooterUnit()->ItemUid(), QStringLiteral("e5"));

        // The status is set by hand because the list item is separate from the playing unit. It
        // marks e5 of p1 as playing, so that the stop applies to it.
        auto shown = std::make_shared<Types::LivingItems::ControllerStatus>();
        shown->setPlayerStateIndex(ShadowPlayerState::PLAYING);
        shown->setControllerId(QStringLiteral("e5"));
        shown->setAdditionalId(QStringLiteral("p1"));
        podcast->podcast->setStatus(shown);
        menu.Execute({QStringLiteral("Stop"), QStringLiteral("StopPodcastListen"), podcast, QString()});
        QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 15000);
    }

    // Incomplete items from a list, a menu or the server play nothing and change no unit.
    void incompleteItemsPlayNothing_data()
    {
        // Each row removes one object that the flow would otherwise have to dereference, so a flow
        // without a null check would crash here.
        QTest::addColumn<int>("kind");
        QTest::newRow("a next episode view without its episode") << 0;
        QTest::newRow("a list episode without its episode") << 1;
        QTest::newRow("a podcast without its latest episode") << 2;
        QTest::newRow("a podcast without its podcast") << 3;
    }

    void incompleteItemsPlayNothing()
    {
        QFETCH(int, kind);
        m_peers.catalogue.clearRequests();
        if (kind == 0) {
            // Starts from a complete view and removes only the episode; the podcast beside it
            // stays, so a check on the podcast alone would not be enough.
            auto view = viewOf(QStringLiteral("e1"), QStringLiteral("p1"));
            view->data->episode.reset();
            Tests::awaitTask(episodes().EpisodeNextPreviouse(view, true, true));
        } else if (kind == 1) {
            auto item = itemOf(QStringLiteral("e1"), QStringLiteral("p1"));
            item->episode.reset();
            // The same broken row goes through the module's general click and through the
            // episode's own play command, since both can be reached with a list item.
            Tests::awaitTask(m_module->ContextPlayPauseButtonClick(item));
            Tests::awaitTask(episodes().ContextEpisodePlayClick(item));
        } else {
            auto podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
            podcast->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
            podcast->latestEpisode = episodeOf(QStringLiteral("e1"), QStringLiteral("p1"));
            // Kind 2 drops the latest episode and kind 3 the podcast, so each of the two parts is
            // missing once while the other is there.
            if (kind == 2)
                podcast->latestEpisode.reset();
            else
                podcast->podcast.reset();
            Tests::awaitTask(m_module->ContextPodcastPlayClick(podcast));
        }
        // The module is new in each case, so its units begin clear and any filled unit would come
        // from the broken item.
        QVERIFY(states().HeaderUnit()->IsClear());
        QVERIFY(states().FooterUnit()->IsClear());
        QVERIFY(states().PlayingUnit()->IsClear());
        // The path of an episode record ends in /episode, so a count of 0 shows that the flow gave
        // up before it asked the server.
        QCOMPARE(m_peers.requestsTo("/episode"), 0);
        QCOMPARE(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::STOPPED);
        QVERIFY(m_host.calls.isEmpty());
    }

    // The system's play-pause on an episode started on its page acts on that page's header:
    // the episode stops and the list is linked again.
    void playerctlPausesAnEpisodeWhereItStarted()
    {
        // The command line tool is an outside program, so a machine without it skips this case and
        // does not fail.
        if (!Tests::Playerctl::present())
            QSKIP("playerctl is not installed");
        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::HEADER);
        Tests::awaitTask(m_module->HeaderPlayPauseButtonClick());
        QVERIFY(waitPlaying());
        showPlaying();
        // The state reaches the bus with a delay. Sending play-pause before the outside player
        // reports Playing could turn the command into a play.
        QTRY_COMPARE_WITH_TIMEOUT(Tests::Playerctl::ask(QStringLiteral("CorvaneOstrel"), {QStringLiteral("status")}),
                                  QStringLiteral("Playing"), 10000);
        m_list.calls.clear();
        // Runs as a process of its own, so the command takes the same way over the session bus as
        // one from the desktop. Its exit code shows whether it was accepted, and the effect is
        // waited for below.
        const auto pause = Tests::Playerctl::run(
            {QStringLiteral("-p"), QStringLiteral("CorvaneOstrel"), QStringLiteral("play-pause")});
        QVERIFY2(pause.exitCode == 0, qPrintable(pause.errors));
        QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 15000);
        QVERIFY(states().PlayingUnit()->IsClear());
        QVERIFY(!states().IsFooterVisible());
        QTRY_VERIFY(episodes().EpisodePageUIElements()->IsItemLinkinActive());
    }

    // A list's play takes the podcast from the podcast's view the server answers.
    void listPlayTakesThePodcastOfItsView()
    {
        // With this view served, the unit's detail becomes the podcast's name "Show". In listPlay,
        // where there is no such answer, the same click leaves it empty.
        servePodcastView(QStringLiteral("p1"), QStringLiteral("Show"));
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        Tests::awaitTask(m_module->ContextPlayPauseButtonClick(itemOf(QStringLiteral("e2"), QStringLiteral("p1"))));
        QCOMPARE(states().PlayingUnit()->ItemUid(), QStringLiteral("e2"));
        // The id is the same with and without the view, so the comparison of playing and selected
        // episode by podcast does not depend on the server's answer.
        QCOMPARE(states().PlayingUnit()->AdditionalUid(), QStringLiteral("p1"));
        QCOMPARE(states().PlayingUnit()->UnitDetail1(), QStringLiteral("Show"));
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e2")).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // Away from the podcast's page the footer's open action asks for the podcast's view and
    // opens its episode page; without that view nothing opens.
    void spawnFromFooterOpensTheEpisodePage_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("the podcast's view opens its episode page") << true;
        QTest::newRow("no view of the podcast opens nothing") << false;
    }

    void spawnFromFooterOpensTheEpisodePage()
    {
        QFETCH(bool, answered);
        // The dashboard is active and no episodes are listed, so the footer's episode cannot be
        // shown in place and the podcast's page has to be fetched.
        m_page.SetActivePage(Common::ActivePageName::DASHBOARD);
        if (answered)
            servePodcastView(QStringLiteral("p1"), QStringLiteral("Show"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::FOOTER);
        m_peers.catalogue.clearRequests();
        // Uses the central view model on the shared session, since this way leads through a
        // request to the catalogue; its path contains the session's id.
        Tests::awaitTask(m_module->SpawnFromFooter(&m_central));
        // The request is expected in both rows, so the row that opens nothing shows the effect of
        // an unusable answer and not of a request that was never sent.
        QCOMPARE(m_peers.requestsTo("/OnePodcast/p1"), 1);
        QCOMPARE(m_host.calls, answered ? QStringList{QStringLiteral("Navigate EpisodePage")} : QStringList());
        QVERIFY(m_list.calls.isEmpty());
    }
};

// Supplies the program's main function for this one test class. As the class with Q_OBJECT is
// declared in a source file and not in a header, its moc file has to be included after it.
CORVANE_TEST_MAIN(TestEpisodeFlows)
#include "tst_EpisodeFlows.moc"
