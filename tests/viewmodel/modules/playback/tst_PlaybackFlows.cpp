/*
 * Plays stations and recorded files through the module and checks how its units, playback
 * resource, player state and server requests change together. A test fills the header, footer or
 * playing unit with SetUnitData, presses a button or sends a media key, awaits the task and reads
 * the results back. init gives each data row new controllers and a newly activated module, while
 * the peers, page, frame and shared media player stay. The status updater is only a recorder here,
 * so tests mark a unit as playing themselves before a step that depends on it.
 */
#include "common/files/FolderWorker.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/RecordingPlayerStates.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Playerctl.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/recordingtab/LocalItemsModel.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QTest>

#include <memory>

using namespace Corvane;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::ResourceType;
using Common::ShadowPlayerState;
using Common::UnitLocation;
using Common::UnitType;
using Platform::MediaControls;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Playback::PlaybackControllerModule;
using ViewModel::Playback::ViewUnit;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The folder is asked of FolderWorker rather than spelled out, so that the MP3 files made in
// initTestCase land where UpdateRecordedStreams finds them.
QString songsFolder()
{
    return Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
}

} // namespace

class TestPlaybackFlows : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    Tests::SwitchPeers m_peers;
    Tests::RecordingPlayerStates m_states;
    ViewModel::ActivePageModel m_page;
    ViewModel::FrameNavigatorViewModel m_frame;
    // Declared before m_module and so destroyed after it, because the module is activated with a
    // reference to these controllers.
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::unique_ptr<PlaybackControllerModule> m_module;

    // Can be called repeatedly on the same module. Both pointers must have been filled by init
    // first.
    void activate()
    {
        m_module->ActivateModule(m_page, m_peers.session, m_peers.request, *m_controllers, m_frame, m_peers.navigation,
                                 &m_states);
    }

    // Counts the requests recorded since the last clearRequests by substring. "common/next"
    // therefore matches a next request for any resource, while "common/next?resource=radio"
    // matches only those from a station page.
    int navigationRequests(const QByteArray& part) const
    {
        int count = 0;
        for (const auto& seen : m_peers.catalogue.requests())
            count += seen.request.target.contains(part) ? 1 : 0;
        return count;
    }

    // The status updater's part: the playing unit shows the player's state.
    void showPlaying()
    {
        // The playing unit has to be filled before this call, since the state is set on the status
        // of the item it holds at that moment.
        m_module->States()->PlayingUnit()->UnitStatus()->setPlayerStateIndex(ShadowPlayerState::PLAYING);
    }

    // The recordings page's list of the three recorded files, three activations, and the first
    // file started in the footer.
    ViewModel::RecordingTab::LocalItemsModel::Items startFirstRecordedFile(ViewModel::CorvaneViewModel& central)
    {
        auto record = std::make_unique<ViewModel::RecordingTab::RecordNavigationViewModel>(central);
        // Ownership moves to the navigation on the next line, which empties the unique pointer, so
        // the raw pointer is taken first. It stays usable while the navigation holds the record
        // view model.
        auto* recordView = record.get();
        m_peers.navigation.SetRecordNavigation(std::move(record));
        QCoro::waitFor(recordView->UpdateRecordedStreams());
        const auto files = recordView->RecordedViewer()->MixedFilesList()->ItemList();
        if (files.size() != 3)
            return files;
        // init has activated the module once already, so these two calls make three.
        activate();
        activate();
        // The list's item is not played directly: its file is put into a single-file entity, the
        // form in which SetUnitData gets local files in these tests.
        auto first = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
        first->file = files.at(0)->file;
        m_module->SetUnitData(first, UnitLocation::FOOTER);
        Tests::awaitTask(m_module->FooterPlayPauseStopButtonClick());
        if (!QTest::qWaitFor(
                [this] { return m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::PLAYING; }, 10000))
            return {};
        // A recorded file started in the footer has to end with the resource LOCAL, whereas a
        // station started there ends with FOOTER, as headerAndFooter shows. The tests that move on
        // to the next recorded file start from this state.
        return m_module->PlaybackResource()->PlaybackResourceType() == ResourceType::LOCAL ? files : decltype(files){};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // GLib picks its settings backend when settings are first used, so this comes before
        // anything that might open them. The memory backend keeps the user's stored settings out
        // of the tests.
        qputenv("GSETTINGS_BACKEND", "memory");
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_bus.start());
        QString error;
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
        // Each file lasts 30 seconds. oneEndAfterThreeActivationsStartsOneNextFile seeks to 29.5
        // seconds and relies on this length, so the two have to change together.
        for (const QString& name : {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")})
            QVERIFY(Tests::AudioFixtures::makeMp3At(QDir(songsFolder()).filePath(name), 30.0));
    }

    void init()
    {
        // cleanup has already destroyed the previous module, so no module still refers to the
        // controllers replaced here. The recorder is shared by all tests and is cleared before
        // activation, so what it holds afterwards belongs to this test.
        m_controllers = m_peers.controllers();
        m_states.clear();
        m_module = std::make_unique<PlaybackControllerModule>();
        activate();
    }

    // Runs after failed tests too, so it assumes nothing about what is playing. The order matters:
    // playback and controllers stop while the module still exists, and the module goes last.
    void cleanup()
    {
        // The media player belongs to PlayerKeeper and survives the module, so without this stop a
        // file or station could play on into the next test. No item is needed for a stop, hence
        // the null arguments.
        Tests::awaitTask(m_module->Player()->SwitchThePlayback(PlaybackType::UNKNOWN, PlaybackCommand::STOP, nullptr,
                                                               nullptr, nullptr));
        Tests::awaitTask(m_controllers->StopAllControllers());
        // The shared navigation outlives the module and reaches its units through
        // PlaybackUnitPresenter, so that link is cut before the module is destroyed.
        m_peers.navigation.SetPlaybackUnits(nullptr);
        m_module.reset();
        // Updates of the controls still queued find the component gone and end.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // A station's unit: genres joined, artist and title only together, no estimated time.
    void radioFill_data()
    {
        QTest::addColumn<QStringList>("genres");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail2");
        QTest::addColumn<QString>("detail3");

        QTest::newRow("three genres are joined by slashes") << QStringList{"Jazz", "Soul", "Funk"} << "A"
                                                            << "T"
                                                            << "Jazz / Soul / Funk"
                                                            << "A - T";
        QTest::newRow("one genre is its name") << QStringList{"Jazz"} << "A"
                                               << "T"
                                               << "Jazz"
                                               << "A - T";
        QTest::newRow("no genres give no text") << QStringList{} << "A"
                                                << "T"
                                                << ""
                                                << "A - T";
        // The song text needs both parts: an artist "A" with an empty title gives an empty text,
        // not "A - ".
        QTest::newRow("an artist without a title shows no song") << QStringList{} << "A"
                                                                 << ""
                                                                 << ""
                                                                 << "";
    }

    void radioFill()
    {
        QFETCH(QStringList, genres);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, detail2);
        QFETCH(QString, detail3);

        auto entity = m_peers.station(QStringLiteral("s1"));
        // Genres, artist and title are written over the values the peers' station came with, so
        // each row decides exactly what the text fields are built from.
        entity->data->stream->genreNames = genres;
        entity->data->CurrentlyPlaying()->setArtist(artist);
        entity->data->CurrentlyPlaying()->setTitle(title);
        entity->data->CurrentlyPlaying()->setAge(42);
        m_module->SetUnitData(entity, UnitLocation::HEADER);
        const ViewUnit& header = *m_module->States()->HeaderUnit();
        QCOMPARE(header.UnitType(), UnitType::RADIO);
        QCOMPARE(header.ItemUid(), QStringLiteral("s1"));
        QCOMPARE(header.UnitStatus()->ControllerId(), QStringLiteral("s1"));
        QCOMPARE(header.UnitDetail1(), QStringLiteral("Station s1"));
        QCOMPARE(header.UnitDetail2(), detail2);
        QCOMPARE(header.UnitDetail3(), detail3);
        // A station has no known length, which is shown as -1, while the song's age of 42 is what
        // RemainingTime reports.
        QCOMPARE(header.EstimatedTime(), -1);
        QCOMPARE(header.RemainingTime(), 42);
        QVERIFY(!header.IsClear());
    }

    // The header's and the footer's buttons on a station: a start from the header hides the
    // footer, a footer stop hides it only when the header shows an item.
    void headerAndFooter_data()
    {
        // The expected columns move together. Where the footer ends hidden its unit is emptied
        // too, so footerUid is empty exactly when footerVisible is false. After a stop the playing
        // unit is empty, but the resource still names the place where the button was pressed.
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("pressHeader");
        QTest::addColumn<bool>("alreadyPlaying");
        QTest::addColumn<bool>("footerVisible");
        QTest::addColumn<QString>("footerUid");
        QTest::addColumn<QString>("playingUid");
        QTest::addColumn<ResourceType>("resource");
        QTest::addColumn<bool>("plays");

        QTest::newRow("the header starts its station and hides the footer") << "s1" << true << false << false << ""
                                                                            << "s1" << ResourceType::RADIO << true;
        // With alreadyPlaying the same button is pressed twice: the first press starts s1 and
        // hides the footer, the second finds s1 playing and stops it. The playing unit ends empty
        // and the resource stays RADIO.
        QTest::newRow("the header on the station that plays stops it") << "s1" << true << true << false << ""
                                                                       << "" << ResourceType::RADIO << false;
        QTest::newRow("the footer starts its station and stays") << "" << false << false << true << "s2"
                                                                 << "s2" << ResourceType::FOOTER << true;
        // This row and the next differ only in the header's item. After the stop the footer keeps
        // s2 if the header is empty, and is hidden and emptied if the header holds s1.
        QTest::newRow("a footer stop with an empty header keeps the footer") << "" << false << true << true << "s2"
                                                                             << "" << ResourceType::FOOTER << false;
        QTest::newRow("a footer stop with a header item hides the footer") << "s1" << false << true << false << ""
                                                                           << "" << ResourceType::FOOTER << false;
    }

    void headerAndFooter()
    {
        QFETCH(QString, header);
        QFETCH(bool, pressHeader);
        QFETCH(bool, alreadyPlaying);
        QFETCH(bool, footerVisible);
        QFETCH(QString, footerUid);
        QFETCH(QString, playingUid);
        QFETCH(ResourceType, resource);
        QFETCH(bool, plays);

        auto* states = m_module->States();
        if (!header.isEmpty())
            m_module->SetUnitData(m_peers.station(header), UnitLocation::HEADER);
        // The footer is filled and made visible in every row, also when the header is pressed, so
        // a row that expects it hidden and empty proves a change rather than the starting state.
        m_module->SetUnitData(m_peers.station(QStringLiteral("s2")), UnitLocation::FOOTER);
        states->SetIsFooterVisible(true);
        states->SetCoexistenceWithFooter(true);
        const auto press = [&] {
            Tests::awaitTask(pressHeader ? m_module->HeaderPlayPauseButtonClick()
                                         : m_module->FooterPlayPauseStopButtonClick());
        };
        if (alreadyPlaying) {
            press();
            // The second press must meet a station that really plays. Without this wait it would
            // act on a player that is still starting, and the result would depend on timing.
            QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
            // The status updater's part: the pressed unit shows its station playing.
            (pressHeader ? states->HeaderUnit() : states->FooterUnit())
                ->UnitStatus()
                ->setPlayerStateIndex(ShadowPlayerState::PLAYING);
            showPlaying();
        }
        press();
        QCOMPARE(states->IsFooterVisible(), footerVisible);
        QCOMPARE(states->FooterUnit()->ItemUid(), footerUid);
        QCOMPARE(states->PlayingUnit()->ItemUid(), playingUid);
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), resource);
        // The list keeps a bottom margin of FooterMargin while the footer is visible and gives the
        // space back when it is hidden.
        QCOMPARE(states->ListMargin().bottom(), footerVisible ? PlaybackControllerModule::FooterMargin : 0.0);
        // The state is reduced to playing or not before the comparison, so rows with plays set to
        // false accept any state other than PLAYING.
        QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::PLAYING, plays,
                                  15000);
    }

    // A station its page started as it loaded is where the media keys act, as after a press of
    // the header's button: the next key asks for the station after it.
    void pageLoadStartIsWhatTheMediaKeysDrive()
    {
        m_module->SetUnitData(m_peers.station(QStringLiteral("s1")), UnitLocation::HEADER);
        // The start goes through the radio part directly and not through the module's header
        // button, yet the playing unit and the resource have to end up the same as after a press.
        Tests::awaitTask(m_module->Radio()->PageLoadingPlayPauseClick());
        QCOMPARE(m_module->States()->PlayingUnit()->ItemUid(), QStringLiteral("s1"));
        QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::RADIO);
        // Forgets the requests made by the start itself, so the count of 1 below belongs to the
        // next key alone.
        m_peers.catalogue.clearRequests();
        Tests::awaitTask(m_module->SmtcCommandButtonClick(MediaControls::Button::Next));
        QCOMPARE(navigationRequests("common/next?resource=radio"), 1);
    }

    // The footer's open action on a local file opens its page with the file, without a request.
    void spawnFromFooterOpensTheLocalPage()
    {
        Tests::ScriptedFrameHost host;
        // The scripted host answers its first navigation with success. It also records the call
        // and its parameter, from which the test reads what the page would receive.
        host.navigateAnswers << true;
        m_frame.ActivateModule(host);
        auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
        entity->file->fileUID = QStringLiteral("f1");
        entity->file->streamDisplayType = QStringLiteral("MP3");
        m_module->SetUnitData(entity, UnitLocation::FOOTER);
        ViewModel::CorvaneViewModel central;
        m_peers.catalogue.clearRequests();
        Tests::awaitTask(m_module->SpawnFromFooter(&central));
        QCOMPARE(host.calls, QStringList{QStringLiteral("Navigate SingleLocalPage")});
        const auto navigation = host.parameters.at(0).value<ViewModel::NavigationTuple>();
        QCOMPARE(navigation.pageKind, QStringLiteral("SINGLE_LOCAL"));
        QCOMPARE(navigation.viewModel, &central);
        // The comparison is of pointers: the page gets the very entity that sits in the footer,
        // which is why nothing has to be asked of the server.
        QVERIFY(navigation.answer->BroadcastSingleViewAnswer == entity);
        QCOMPARE(m_peers.catalogue.requests().size(), 0);
    }

    // An episode's unit: the podcast's name, the date and the episode; a video in the footer has
    // no previous or next; a view without its parts fills nothing.
    void episodeFill_data()
    {
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<UnitLocation>("location");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("neighbours");

        QTest::newRow("an audio episode in the footer keeps previous and next")
            << "audio" << UnitLocation::FOOTER << true << true;
        QTest::newRow("a video episode in the footer has neither") << "video" << UnitLocation::FOOTER << true << false;
        // The view says next and previous are enabled in every row. Only a video in the footer
        // overrides that; the same video in the header keeps both.
        QTest::newRow("a video episode in the header follows the server")
            << "video" << UnitLocation::HEADER << true << true;
        QTest::newRow("an episode view without its episode fills nothing")
            << "audio" << UnitLocation::HEADER << false << false;
    }

    void episodeFill()
    {
        QFETCH(QString, mediaType);
        QFETCH(UnitLocation, location);
        QFETCH(bool, complete);
        QFETCH(bool, neighbours);

        auto view = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
        view->isNextEnabled = true;
        view->isPreviousEnabled = true;
        view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
        view->data->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        view->data->podcast->podcastUID = QStringLiteral("p1");
        view->data->podcast->podcastName = QStringLiteral("Podcast");
        // In the incomplete row the podcast and both enabled flags are still set. The unit must
        // nevertheless stay clear with its neighbours off, so a fill happens as a whole or not at
        // all.
        if (complete) {
            view->data->episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
            view->data->episode->episodeUID = QStringLiteral("e1");
            view->data->episode->episodeName = QStringLiteral("Episode");
            view->data->episode->displayPubDate = QStringLiteral("1 May");
            view->data->episode->mediaType = mediaType;
        }
        // Through the seam the shared navigation uses.
        ViewModel::PlaybackUnitPresenter& units = *m_module;
        units.SetUnitData(view, location);
        const ViewUnit& unit = location == UnitLocation::HEADER ? *m_module->States()->HeaderUnit()
                                                                : *m_module->States()->FooterUnit();
        QCOMPARE(unit.IsClear(), !complete);
        QCOMPARE(unit.IsNextEnabled(), neighbours);
        QCOMPARE(unit.IsPreviousEnabled(), neighbours);
        if (!complete)
            return;
        QCOMPARE(unit.UnitType(), UnitType::EPISODE);
        QCOMPARE(unit.ItemUid(), QStringLiteral("e1"));
        // The podcast's uid is the additional id of an episode and is kept both on the unit and on
        // its status, so the two must agree.
        QCOMPARE(unit.AdditionalUid(), QStringLiteral("p1"));
        QCOMPARE(unit.UnitStatus()->AdditionalId(), QStringLiteral("p1"));
        // Joining the three texts checks them and their order in one comparison.
        QCOMPARE(unit.UnitDetail1() + u'|' + unit.UnitDetail2() + u'|' + unit.UnitDetail3(),
                 QStringLiteral("Podcast|1 May|Episode"));
    }

    // A station without data, stream or song fills nothing.
    void uncheckedRadioFillIsIgnored_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("no data") << 0;
        QTest::newRow("no stream") << 1;
        QTest::newRow("no song") << 2;
    }

    void uncheckedRadioFillIsIgnored()
    {
        QFETCH(int, missing);
        auto entity = m_peers.station(QStringLiteral("s1"));
        // Each case breaks one link of the chain that a radio fill reads: the data, the stream
        // inside it, or the song playing on it. The rest of the station stays valid, so that link
        // alone must prevent the fill.
        if (missing == 0)
            entity->data.reset();
        else if (missing == 1)
            entity->data->stream.reset();
        else
            entity->data->setCurrentlyPlaying(nullptr);
        m_module->SetUnitData(entity, UnitLocation::HEADER);
        QVERIFY(m_module->States()->HeaderUnit()->IsClear());
        QCOMPARE(m_module->States()->HeaderUnit()->ItemUid(), QString());
    }

    // The keys act by where the playback started: next and previous ask the server with the
    // place's resource; the other keys, and any key before a start, ask nothing.
    void mediaKeyMap_data()
    {
        // An empty request column means that the key must send neither a next nor a previous
        // request.
        QTest::addColumn<ResourceType>("resource");
        QTest::addColumn<MediaControls::Button>("button");
        QTest::addColumn<QByteArray>("request");

        QTest::newRow("next from a station page asks for the next station")
            << ResourceType::RADIO << MediaControls::Button::Next << QByteArray("common/next?resource=radio");
        QTest::newRow("previous from a station page asks for the previous one")
            << ResourceType::RADIO << MediaControls::Button::Previous << QByteArray("common/previous?resource=radio");
        QTest::newRow("next from the footer asks with the footer")
            << ResourceType::FOOTER << MediaControls::Button::Next << QByteArray("common/next?resource=footer");
        QTest::newRow("next before any start asks nothing")
            << ResourceType::UNKNOWN << MediaControls::Button::Next << QByteArray();
        QTest::newRow("stop asks nothing") << ResourceType::RADIO << MediaControls::Button::Stop << QByteArray();
        QTest::newRow("fast forward asks nothing")
            << ResourceType::RADIO << MediaControls::Button::FastForward << QByteArray();
        QTest::newRow("rewind asks nothing") << ResourceType::RADIO << MediaControls::Button::Rewind << QByteArray();
        QTest::newRow("record asks nothing") << ResourceType::FOOTER << MediaControls::Button::Record << QByteArray();
    }

    void mediaKeyMap()
    {
        QFETCH(ResourceType, resource);
        QFETCH(MediaControls::Button, button);
        QFETCH(QByteArray, request);

        m_module->SetUnitData(m_peers.station(QStringLiteral("s1")), UnitLocation::HEADER);
        m_module->SetUnitData(m_peers.station(QStringLiteral("s2")), UnitLocation::FOOTER);
        // The place is set by hand instead of by starting playback, so the mapping from key to
        // request is tested without the player. UNKNOWN stands for the time before any start.
        m_module->PlaybackResource()->SetPlaybackResourceType(resource);
        m_peers.catalogue.clearRequests();
        Tests::awaitTask(m_module->SmtcCommandButtonClick(button));
        // Both directions are counted in every row. For "common/next?resource=footer" that means
        // one next and no previous, and the full text below then also pins the resource.
        QCOMPARE(navigationRequests("common/next"), request.contains("next") ? 1 : 0);
        QCOMPARE(navigationRequests("common/previous"), request.contains("previous") ? 1 : 0);
        // An empty text is contained in every target, so counting with it would match all
        // requests.
        if (!request.isEmpty())
            QCOMPARE(navigationRequests(request), 1);
        // The server's answer names no station: the units stay.
        QCOMPARE(m_module->States()->HeaderUnit()->ItemUid(), QStringLiteral("s1"));
        QCOMPARE(m_module->States()->FooterUnit()->ItemUid(), QStringLiteral("s2"));
        // Filling the header and the footer does not touch the playing unit, and no key here
        // starts anything.
        QVERIFY(m_module->States()->PlayingUnit()->IsClear());
    }

    // A list's play on a station: the one that plays stops, another one takes its place, and an
    // item of another kind is stopped first.
    void contextPlay_data()
    {
        QTest::addColumn<QString>("playing");
        QTest::addColumn<bool>("playingIsLocal");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("starts");

        QTest::newRow("the station that plays stops and nothing starts") << "s1" << false << "s1" << false;
        QTest::newRow("another station takes the place of the one that plays") << "s1" << false << "s2" << true;
        QTest::newRow("a local file that plays stops and the station starts") << "f1" << true << "s2" << true;
    }

    void contextPlay()
    {
        QFETCH(QString, playing);
        QFETCH(bool, playingIsLocal);
        QFETCH(QString, chosen);
        QFETCH(bool, starts);

        auto* states = m_module->States();
        // The playing item is only placed in its unit and marked as playing; the media player is
        // not started. The module has to decide from what the unit shows.
        if (playingIsLocal) {
            auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
            entity->file->fileUID = playing;
            entity->file->streamDisplayType = QStringLiteral("MP4");
            m_module->SetUnitData(entity, UnitLocation::PLAYING);
        } else {
            m_module->SetUnitData(m_peers.station(playing), UnitLocation::PLAYING);
        }
        showPlaying();

        // A list item carries just the stream, so its uid is what can be matched with the playing
        // unit.
        auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        item->stream = m_peers.station(chosen)->data->stream;
        Tests::awaitTask(m_module->ContextPlayPauseButtonClick(item));
        if (starts) {
            QCOMPARE(states->PlayingUnit()->ItemUid(), chosen);
            // A list has no player of its own: what it starts goes into the footer, which becomes
            // visible and is recorded as the place for later media keys.
            QCOMPARE(states->FooterUnit()->ItemUid(), chosen);
            QVERIFY(states->IsFooterVisible());
            QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::FOOTER);
            QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
        } else {
            // Choosing s1 while s1 plays only stops it, so no place is recorded and the footer
            // stays empty. The player never ran in this row, hence the check that it is not
            // PLAYING instead of one for STOPPED.
            QCOMPARE(m_module->PlaybackResource()->PlaybackResourceType(), ResourceType::UNKNOWN);
            QVERIFY(states->FooterUnit()->IsClear());
            QVERIFY(m_module->Player()->CurrentPlaybackState() != ShadowPlayerState::PLAYING);
        }
    }

    // A missing or unknown kind stops nothing; a station of another uid is stopped.
    void stopAllPlaybacks_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stops");

        QTest::newRow("the playing station itself stays") << "s1"
                                                          << "radio" << false;
        QTest::newRow("another station stops it") << "s2"
                                                  << "radio" << true;
        QTest::newRow("a podcast stops a station") << "p1"
                                                   << "podcast" << true;
        // The uid s2 differs from the playing s1 and would stop it with the kind "radio", as the
        // second row shows. Here and in the last row the kind alone keeps the playback going.
        QTest::newRow("an episode kind stops nothing") << "s2"
                                                       << "episode" << false;
        QTest::newRow("no kind stops nothing") << "s2"
                                               << "" << false;
    }

    void stopAllPlaybacks()
    {
        QFETCH(QString, uid);
        QFETCH(QString, kind);
        QFETCH(bool, stops);

        auto entity = m_peers.station(QStringLiteral("s1"));
        m_module->SetUnitData(entity, UnitLocation::FOOTER);
        Tests::awaitTask(m_module->FooterPlayPauseStopButtonClick());
        QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 15000);
        // StopAllPlaybacks is called only once the player runs and the playing unit shows it, so a
        // row that expects no stop cannot pass merely because nothing was playing.
        showPlaying();
        Tests::awaitTask(m_module->StopAllPlaybacks(uid, kind));
        // There is no waiting here: once the awaited task ends, the player must already be STOPPED
        // in the rows that stop, and must not be in the others.
        QCOMPARE(m_module->Player()->CurrentPlaybackState() == ShadowPlayerState::STOPPED, stops);
    }

    // After three activations one end of a local file starts the next file once: the earlier
    // components neither raise the end nor reach this module.
    void oneEndAfterThreeActivationsStartsOneNextFile()
    {
        ViewModel::CorvaneViewModel central;
        const auto files = startFirstRecordedFile(central);
        QCOMPARE(files.size(), 3);
        // Close to its end.
        m_module->Player()->CurrentPlayer().setPosition(std::chrono::milliseconds(29500));

        // The seek leaves about half a second of the 30-second file, which passes in real time
        // because the sink is synced. The end of the file, not a call from the test, then moves
        // the playing unit on.
        const QString second = files.at(1)->file->fileUID;
        QTRY_COMPARE_WITH_TIMEOUT(m_module->States()->PlayingUnit()->ItemUid(), second, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(second).contains(ShadowPlayerState::PLAYING), 15000);
        // If the earlier components also acted on the end, the list would advance more than once
        // and the third file would be reported. No state recorded for it, checked after the second
        // file plays, shows a single step.
        QCOMPARE(m_states.statesOf(files.at(2)->file->fileUID), QList<ShadowPlayerState>());
        QCOMPARE(m_module->States()->FooterUnit()->ItemUid(), second);
        // The record view model was built on the local central object and is held by the
        // longer-lived navigation, so it is dropped before central goes out of scope.
        m_peers.navigation.SetRecordNavigation(nullptr);
    }

    // The system's next key moves to the next recorded file once, and play-pause then stops
    // it in the footer where it plays.
    void playerctlActsWhereThePlaybackStarted()
    {
        // Only this test of the class runs playerctl, so the skip sits here and the others still
        // run without it.
        if (!Tests::Playerctl::present())
            QSKIP("playerctl is not installed");
        ViewModel::CorvaneViewModel central;
        const auto files = startFirstRecordedFile(central);
        QCOMPARE(files.size(), 3);
        const QString second = files.at(1)->file->fileUID;

        // The controls say there is a next file once the worker has staged the file's flags.
        QTRY_COMPARE_WITH_TIMEOUT(Tests::Playerctl::ask(QStringLiteral("CorvaneOstrel"), {QStringLiteral("status")}),
                                  QStringLiteral("Playing"), 10000);
        const auto next = Tests::Playerctl::run(
            {QStringLiteral("-p"), QStringLiteral("CorvaneOstrel"), QStringLiteral("next")});
        QVERIFY2(next.exitCode == 0, qPrintable(next.errors));
        // A zero exit code does not mean that the module has moved on. The change of file happens
        // in this process's event loop, so the unit and the recorded state are waited for.
        QTRY_COMPARE_WITH_TIMEOUT(m_module->States()->PlayingUnit()->ItemUid(), second, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_states.statesOf(second).contains(ShadowPlayerState::PLAYING), 15000);
        QCOMPARE(m_states.statesOf(files.at(2)->file->fileUID), QList<ShadowPlayerState>());
        QVERIFY(m_module->States()->IsFooterVisible());

        // The playing unit now holds the second file, so its state has to be shown anew before the
        // key that is meant to stop it.
        showPlaying();
        QCOMPARE(
            Tests::Playerctl::run({QStringLiteral("-p"), QStringLiteral("CorvaneOstrel"), QStringLiteral("play-pause")})
                .exitCode,
            0);
        // The stop arrives over the bus as well and is waited for; the emptied playing unit is
        // checked only after it.
        QTRY_COMPARE_WITH_TIMEOUT(m_module->Player()->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 15000);
        QVERIFY(m_module->States()->PlayingUnit()->IsClear());
        m_peers.navigation.SetRecordNavigation(nullptr);
    }
};

CORVANE_TEST_MAIN(TestPlaybackFlows)
#include "tst_PlaybackFlows.moc"
