#include "common/settings/ApplicationSettings.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/RecordingPlayerStates.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/ScriptedListSelection.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/menus/MenuFlyoutCommand.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/EpisodePageUIElementsModel.h"
#include "viewmodel/playback/ViewUnit.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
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

Q_DECLARE_METATYPE(ContentStates)

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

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

std::shared_ptr<BroadcastPodcastSingleEpisodeView> viewOf(const QString& uid, const QString& podcastUid,
                                                          const QString& mediaType = QStringLiteral("audio"))
{
    auto view = std::make_shared<BroadcastPodcastSingleEpisodeView>();
    view->isNextEnabled = true;
    view->isPreviousEnabled = true;
    view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
    view->data->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
    view->data->podcast->podcastUID = podcastUid;
    view->data->podcast->podcastName = QStringLiteral("Podcast ") + podcastUid;
    view->data->episode = episodeOf(uid, podcastUid, mediaType);
    return view;
}

std::shared_ptr<BroadcastPodcastEpisodeDetailListItem> itemOf(const QString& uid, const QString& podcastUid)
{
    auto item = std::make_shared<BroadcastPodcastEpisodeDetailListItem>();
    item->episode = episodeOf(uid, podcastUid);
    return item;
}

} // namespace

class TestEpisodeFlows : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    Tests::SwitchPeers m_peers;
    Tests::RangeFileServer m_audio;
    Tests::RangeFileServer m_video;
    QTemporaryDir m_work;
    Tests::RecordingPlayerStates m_states;
    ViewModel::ActivePageModel m_page;
    ViewModel::FrameNavigatorViewModel m_frame;
    Tests::ScriptedFrameHost m_host;
    Tests::ScriptedListSelection m_grid;
    Tests::ScriptedListSelection m_list;
    Tests::RecordingListPage* m_podcasts = nullptr;
    Tests::RecordingEpisodePage* m_episodePage = nullptr;
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::unique_ptr<PlaybackControllerModule> m_module;

    void activate()
    {
        m_module->ActivateModule(m_page, m_peers.session, m_peers.request, *m_controllers, m_frame, m_peers.navigation,
                                 &m_states);
        m_module->Episode()->EpisodePageUIElements()->SetUiElements(&m_grid, &m_list);
    }

    EpisodePlayback& episodes() const { return *m_module->Episode(); }
    ViewModel::Playback::PlaybackStates& states() const { return *m_module->States(); }
    ViewModel::EpisodePageStateModel& pageState() const { return *m_episodePage->EpisodePageState(); }

    // The catalogue names the episode's download record; a video episode is the MP4.
    void serveEpisode(const QString& uid, const QString& podcastUid, const QString& mediaType = QStringLiteral("audio"))
    {
        QJsonObject record{{QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.EpisodeDownload"), 1}}},
                           {QStringLiteral("TYPE"), 1},
                           {QStringLiteral("episodeUID"), uid},
                           {QStringLiteral("podcastUID"), podcastUid},
                           {QStringLiteral("episodeName"), QStringLiteral("Episode ") + uid},
                           {QStringLiteral("mediaType"), mediaType},
                           {QStringLiteral("url"), mediaType == u"video" ? m_video.url(QStringLiteral("/v.mp4"))
                                                                       : m_audio.url(QStringLiteral("/a.mp3"))}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(record).toJson(QJsonDocument::Compact);
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcastepisode/") + uid + QStringLiteral("/episode"),
                                 route);
    }

    // The server's answer to next or previous: the single view of that episode.
    void serveNavigation(const QString& direction, const QString& uid, const QString& podcastUid)
    {
        QJsonObject view{
            {QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.SingleEpisodeView"), 1}}},
            {QStringLiteral("TYPE"), 1},
            {QStringLiteral("isNextEnabled"), true},
            {QStringLiteral("isPreviousEnabled"), true},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("podcast"), QJsonObject{{QStringLiteral("podcastUID"), podcastUid},
                                                                 {QStringLiteral("podcastName"), QStringLiteral("P")}}},
                         {QStringLiteral("episode"), QJsonObject{{QStringLiteral("episodeUID"), uid},
                                                                 {QStringLiteral("podcastUID"), podcastUid},
                                                                 {QStringLiteral("mediaType"), QStringLiteral("audio")}}}}}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(view).toJson(QJsonDocument::Compact);
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcast/common/") + direction,
                                 route);
    }

    // The episode page lists these episodes of the podcast.
    void listEpisodes(const QStringList& uids, const QString& podcastUid)
    {
        auto list = std::make_shared<Types::Base::BroadcastListView>();
        QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items;
        for (const QString& uid : uids)
            items << itemOf(uid, podcastUid);
        list->setData(items);
        pageState().SetInternalListViewData(list);
    }

    bool waitPlaying() const
    {
        return QTest::qWaitFor(
            [this] { return m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::PLAYING; }, 15000);
    }

    // An episode plays as the player's own start leaves it: the playing unit holds it and shows
    // it playing (the status updater's part).
    bool playEpisode(const QString& uid, const QString& podcastUid, const QString& mediaType = QStringLiteral("audio"))
    {
        serveEpisode(uid, podcastUid, mediaType);
        m_module->SetUnitData(viewOf(uid, podcastUid, mediaType), UnitLocation::PLAYING);
        auto record = Tests::awaitTask(episodes().GetEpisodeForDownload(uid));
        if (!record)
            return false;
        Tests::awaitTask(episodes().StartPlayEpisode(record));
        if (!waitPlaying())
            return false;
        showPlaying(mediaType == u"video" ? MediaType::VIDEO : MediaType::AUDIO);
        return true;
    }

    void showPlaying(MediaType mediaType = MediaType::AUDIO)
    {
        const auto& status = states().PlayingUnit()->UnitStatus();
        status->setPlayerStateIndex(ShadowPlayerState::PLAYING);
        status->setMediaType(mediaType);
    }

    bool playerStopped() const
    {
        return QTest::qWaitFor(
            [this] { return m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::STOPPED; }, 15000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("GSETTINGS_BACKEND", "memory");
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_bus.start());
        QString error;
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
        const QString mp3 = m_work.filePath(QStringLiteral("episode.mp3"));
        QVERIFY(Tests::AudioFixtures::makeMp3At(mp3, 30.0));
        Tests::AacSpec spec;
        spec.seconds = 20.0;
        const QString mp4 = Tests::AudioFixtures::makeMp4(m_work.path(), spec);
        QVERIFY(!mp4.isEmpty());
        QVERIFY(m_audio.start());
        m_audio.setContentFile(mp3);
        QVERIFY(m_video.start());
        m_video.setContentFile(mp4);
        m_host.navigateAnswers << true << true << true << true;
        m_frame.ActivateModule(m_host);
    }

    void init()
    {
        m_controllers = m_peers.controllers();
        m_states.clear();
        m_grid = Tests::ScriptedListSelection();
        m_list = Tests::ScriptedListSelection();
        m_host.calls.clear();
        m_host.parameters.clear();
        auto log = std::make_shared<QStringList>();
        auto podcasts = std::make_unique<Tests::RecordingListPage>(QStringLiteral("podcast"), 1, log);
        m_podcasts = podcasts.get();
        m_peers.navigation.SetPodcastNavigation(std::move(podcasts));
        auto episodePage = std::make_unique<Tests::RecordingEpisodePage>(1, log);
        m_episodePage = episodePage.get();
        m_peers.navigation.SetEpisodeNavigation(std::move(episodePage));
        m_page.SetActivePage(Common::ActivePageName::EPISODE);
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        m_module = std::make_unique<PlaybackControllerModule>();
        activate();
    }

    void cleanup()
    {
        Tests::awaitTask(m_module->Player()->SwitchThePlayback(PlaybackType::UNKNOWN, PlaybackCommand::STOP, nullptr,
                                                               nullptr, nullptr));
        Tests::awaitTask(m_controllers->StopAllControllers());
        m_peers.navigation.SetPlaybackUnits(nullptr);
        m_module.reset();
        m_peers.navigation.SetPodcastNavigation(nullptr);
        m_peers.navigation.SetEpisodeNavigation(nullptr);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // The header's button works per podcast: an episode of the shown podcast that plays stops
    // and nothing starts; otherwise the header's episode starts, after an episode of another
    // podcast has stopped. The footer is hidden either way.
    void headerButton_data()
    {
        QTest::addColumn<QString>("playingPodcast");
        QTest::addColumn<QString>("playingAfter");

        QTest::newRow("with nothing playing the header's episode starts") << "" << "e2";
        QTest::newRow("an episode of the shown podcast stops and nothing starts") << "p1" << "";
        QTest::newRow("an episode of another podcast stops and the header's starts") << "p2" << "e2";
    }

    void headerButton()
    {
        QFETCH(QString, playingPodcast);
        QFETCH(QString, playingAfter);

        if (!playingPodcast.isEmpty())
            QVERIFY(playEpisode(QStringLiteral("e1"), playingPodcast));
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::HEADER);
        m_module->SetUnitData(viewOf(QStringLiteral("e3"), QStringLiteral("p3")), UnitLocation::FOOTER);
        states().SetIsFooterVisible(true);
        states().SetCoexistenceWithFooter(true);

        Tests::awaitTask(m_module->HeaderPlayPauseButtonClick());
        QVERIFY(!states().IsFooterVisible());
        QCOMPARE(states().ListMargin().bottom(), 0.0);
        QCOMPARE(states().PlayingUnit()->ItemUid(), playingAfter);
        if (playingAfter.isEmpty()) {
            QVERIFY(playerStopped());
            QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::UNKNOWN);
            QCOMPARE(states().FooterUnit()->ItemUid(), QStringLiteral("e3"));
            return;
        }
        QVERIFY(states().FooterUnit()->IsClear());
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e2")).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // The footer's button stops any episode that plays; otherwise it starts the footer's episode,
    // and the footer stays only on a page without its own header item.
    void footerButton_data()
    {
        QTest::addColumn<bool>("episodePlays");
        QTest::addColumn<bool>("headerItem");
        QTest::addColumn<bool>("footerVisible");
        QTest::addColumn<QString>("playingAfter");

        QTest::newRow("on a page without a header item the footer stays with its margin") << false << false << true
                                                                                          << "e2";
        QTest::newRow("under a page's own header item the footer is hidden and cleared") << false << true << false
                                                                                         << "e2";
        QTest::newRow("another episode that plays stops and the footer's does not start") << true << false << true
                                                                                          << "";
    }

    void footerButton()
    {
        QFETCH(bool, episodePlays);
        QFETCH(bool, headerItem);
        QFETCH(bool, footerVisible);
        QFETCH(QString, playingAfter);

        m_page.SetActivePage(Common::ActivePageName::DASHBOARD);
        if (episodePlays)
            QVERIFY(playEpisode(QStringLiteral("e9"), QStringLiteral("p9")));
        if (headerItem)
            m_module->SetUnitData(m_peers.station(QStringLiteral("s1")), UnitLocation::HEADER);
        serveEpisode(QStringLiteral("e2"), QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e2"), QStringLiteral("p1")), UnitLocation::FOOTER);

        Tests::awaitTask(m_module->FooterPlayPauseStopButtonClick());
        QCOMPARE(states().IsFooterVisible(), footerVisible);
        QCOMPARE(states().ListMargin().bottom(), footerVisible ? PlaybackControllerModule::FooterMargin : 0.0);
        QCOMPARE(states().FooterUnit()->IsClear(), !footerVisible);
        QCOMPARE(states().PlayingUnit()->ItemUid(), playingAfter);
        if (playingAfter.isEmpty()) {
            QVERIFY(playerStopped());
            QCOMPARE(m_states.statesOf(QStringLiteral("e2")), QList<ShadowPlayerState>());
            return;
        }
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(QStringLiteral("e2")).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // A list's play of an episode: a station or another episode that plays stops first; the
    // episode that plays stops and nothing starts. The header keeps the selected episode, the
    // list selects the new one, and without the podcast's page the unit has no podcast.
    void listPlay_data()
    {
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("starts");

        QTest::newRow("a station that plays stops and the episode starts") << "s1" << "e2" << true;
        QTest::newRow("another episode takes the place of the one that plays") << "e1" << "e2" << true;
        QTest::newRow("the episode that plays stops and nothing starts") << "e2" << "e2" << false;
    }

    void listPlay()
    {
        QFETCH(QString, playing);
        QFETCH(QString, chosen);
        QFETCH(bool, starts);

        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        if (playing.startsWith(u's')) {
            Tests::awaitTask(m_module->ContextPlayClick(m_peers.station(playing)));
            QVERIFY(waitPlaying());
            showPlaying();
            m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        } else {
            QVERIFY(playEpisode(playing, QStringLiteral("p1")));
        }
        serveEpisode(chosen, QStringLiteral("p1"));
        m_states.clear();

        Tests::awaitTask(m_module->ContextPlayPauseButtonClick(itemOf(chosen, QStringLiteral("p1"))));
        QCOMPARE(states().HeaderUnit()->ItemUid(), QStringLiteral("e1"));
        if (!starts) {
            QVERIFY(playerStopped());
            QCOMPARE(m_states.statesOf(chosen).contains(ShadowPlayerState::PLAYING), false);
            return;
        }
        QCOMPARE(states().PlayingUnit()->ItemUid(), chosen);
        QCOMPARE(states().PlayingUnit()->AdditionalUid(), QString());
        QVERIFY(!states().IsFooterVisible());
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::EPISODE);
        QCOMPARE(m_list.calls, (QStringList{QStringLiteral("ScrollIntoView 1"), QStringLiteral("SetSelectedIndex 1")}));
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(chosen).contains(ShadowPlayerState::PLAYING), 15000);
    }

    // A list's stop: the episode stops, the footer goes and the page's views are reset.
    void listStopResetsThePage()
    {
        listEpisodes({QStringLiteral("e1"), QStringLiteral("e2")}, QStringLiteral("p1"));
        m_module->SetUnitData(viewOf(QStringLiteral("e1"), QStringLiteral("p1")), UnitLocation::HEADER);
        QVERIFY(playEpisode(QStringLiteral("e2"), QStringLiteral("p1")));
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
};

CORVANE_TEST_MAIN(TestEpisodeFlows)
#include "tst_EpisodeFlows.moc"
