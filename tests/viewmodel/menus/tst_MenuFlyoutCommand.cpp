/*
 * Drives MenuFlyoutCommand by action name and checks what it leaves behind in three logs: playback
 * calls, page navigation calls and frame calls. The table test runs one action on one kind of item
 * and compares all three logs; the tests after it cover answers without a station, tile pinning, a
 * playback object that throws and a deactivated command. They share run, which asks CanExecute
 * first and then executes, so an action that ends up doing nothing must still be reported as
 * executable. A new rig and command are built before a test or table row, while the catalogue
 * server stays up for the whole class.
 */
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/PageAnswers.h"
#include "tests/helpers/RecordingPlaybackCommands.h"
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/TilesViewModel.h"
#include "viewmodel/menus/MenuFlyoutCommand.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using ViewModel::MenuFlyoutCommand;
using ViewModel::NavigationTuple;

// Initialised during static initialisation, before the test class is created, so the rig and the
// tile code already see the temporary home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

// Turns the words of the item column into objects, because the table holds plain strings. A word
// that matches no branch gives a label, so a misspelt kind in a row yields a label and not an
// error.
Item itemOf(const QString& kind)
{
    if (kind == u"station" || kind == u"station without stream") {
        auto station = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        station->TYPE = QStringLiteral("station");
        // The kind without stream keeps whatever the constructor left in the field. The id "s9"
        // differs from the "s1" that the footer navigation answers, so a logged id tells whether
        // the item's own stream or the answered station was used.
        if (kind == u"station") {
            station->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
            station->stream->streamUID = QStringLiteral("s9");
        }
        return station;
    }
    if (kind == u"podcast") {
        auto podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
        podcast->TYPE = QStringLiteral("podcast");
        podcast->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        // StopPodcastListen logs these two ids in this order, controller id first, as "e5 p1".
        podcast->podcast->Status()->setControllerId(QStringLiteral("e5"));
        podcast->podcast->Status()->setAdditionalId(QStringLiteral("p1"));
        return podcast;
    }
    if (kind == u"saved file" || kind == u"saved item without file") {
        auto local = std::make_shared<Types::Local::BroadcastLocalListItem>();
        local->TYPE = QStringLiteral("local");
        // The named file is written into an object the constructor has to supply, so the kind
        // without a file must clear the pointer explicitly.
        if (kind != u"saved file")
            local->file = nullptr;
        else
            local->file->fullName = QStringLiteral("song.mp3");
        return local;
    }
    auto label = std::make_shared<Types::Base::BroadcastLabelItem>();
    label->TYPE = QStringLiteral("label");
    return label;
}

} // namespace

class TestMenuFlyoutCommand : public QObject {
    Q_OBJECT

    Tests::FakeCatalogueServer m_server;
    std::unique_ptr<Tests::NavigationTestRig> m_rig;
    Tests::RecordingPlaybackCommands m_playback;
    // Built from the rig's controllers and the address of m_playback, so it is declared after both
    // and destroyed before them.
    std::unique_ptr<MenuFlyoutCommand> m_command;

    // A failed QVERIFY leaves this helper but not the calling test: the action is then not
    // executed, the failure is recorded and the caller carries on. The last field of the tuple is
    // empty for the question and "1" for the execution.
    void run(const QString& action, const Item& item)
    {
        QVERIFY(m_command->CanExecute({action, action, item, QString()}));
        m_command->Execute({action, action, item, QStringLiteral("1")});
    }

private Q_SLOTS:
    // The server must be listening before init builds the first rig on it.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_rig = std::make_unique<Tests::NavigationTestRig>(m_server);
        // Assigning a new value empties the call log and resets the throwing flag that
        // failuresDoNotReachTheCaller sets. The object keeps its address, which is what the
        // command receives below.
        m_playback = Tests::RecordingPlaybackCommands();
        Tests::answerWithSinglePages(*m_rig);
        m_command = std::make_unique<MenuFlyoutCommand>(m_rig->vm->NavigationController(), m_rig->vm->FrameNavigator(),
                                                        &m_playback, m_rig->vm->RecorderController(),
                                                        m_rig->vm->DownloaderController());
    }

    void cleanup()
    {
        // The command goes first because it was given controllers that belong to the rig.
        m_command.reset();
        m_rig.reset();
    }

    // The last three columns are the complete expected logs, so an empty list demands that nothing
    // was called there. The text in the item column goes through itemOf.
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("playback");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("frame");
        const QStringList none;
        QTest::newRow("NavigateToRadioStation opens the station page")
            << "NavigateToRadioStation"
            << "label" << none << QStringList{"radio#1 ItemNavigation radio"}
            << QStringList{"Navigate SingleRadioPage"};
        // The item carries stream "s9", yet "s1" is played: the command asks the radio page for
        // the station and plays what comes back. The page log therefore has an entry although no
        // frame is opened.
        QTest::newRow("StartRadioListen plays the station the footer navigation answers")
            << "StartRadioListen"
            << "station" << QStringList{"ContextPlayClick s1"} << QStringList{"radio#1 ItemNavigation footer"} << none;
        QTest::newRow("StopRadioListen stops the item's own stream")
            << "StopRadioListen"
            << "station" << QStringList{"ContextStopClick s9"} << none << none;
        // The trailing space matters. A log entry is the call name, a space and the stream id, so
        // an empty id leaves "ContextStopClick ", which differs from no call at all.
        QTest::newRow("StopRadioListen without stream passes a new empty one")
            << "StopRadioListen"
            << "station without stream" << QStringList{"ContextStopClick "} << none << none;
        QTest::newRow("StopRadioListen ignores a podcast") << "StopRadioListen"
                                                           << "podcast" << none << none << none;
        QTest::newRow("ShowAllEpisodes opens the episode page")
            << "ShowAllEpisodes"
            << "label" << none << QStringList{"podcast#1 ItemNavigation podcast"}
            << QStringList{"Navigate EpisodePage"};
        QTest::newRow("StartPodcastListen plays the podcast")
            << "StartPodcastListen"
            << "podcast" << QStringList{"ContextPodcastPlayClick podcast"} << none << none;
        QTest::newRow("StartPodcastListen ignores a station") << "StartPodcastListen"
                                                              << "station" << none << none << none;
        QTest::newRow("StopPodcastListen stops by the podcast's status ids")
            << "StopPodcastListen"
            << "podcast" << QStringList{"ContextPodcastStopClick e5 p1"} << none << none;
        QTest::newRow("StartLocalPlayback toggles the saved file")
            << "StartLocalPlayback"
            << "saved file" << QStringList{"ContextPlayPauseButtonClick local"} << none << none;
        // The command does not tell start from stop here; the playback side toggles, so both rows
        // expect the same log entry.
        QTest::newRow("StopLocalPlayback toggles through the same call")
            << "StopLocalPlayback"
            << "saved file" << QStringList{"ContextPlayPauseButtonClick local"} << none << none;
        QTest::newRow("a saved item without file plays nothing") << "StartLocalPlayback"
                                                                 << "saved item without file" << none << none << none;
        QTest::newRow("DeleteLocalFile hands the saved file to the recordings page")
            << "DeleteLocalFile"
            << "saved file" << none << QStringList{"record#1 DeleteSavedFile song.mp3"} << none;
        QTest::newRow("DeleteLocalFile without a file deletes nothing") << "DeleteLocalFile"
                                                                        << "saved item without file" << none << none
                                                                        << none;
        // init passes the recorder controller on without an activation step, so even a station
        // with a stream leaves all three logs empty. The downloader row below follows the same
        // pattern.
        QTest::newRow("recording needs the activated recorder module") << "RecordRadioApart"
                                                                       << "station" << none << none << none;
        QTest::newRow("downloading needs the activated downloader module") << "StartDownloadEpisode"
                                                                           << "label" << none << none << none;
        // With a match that ignored case, this row would log "ContextPlayClick s1" like the
        // StartRadioListen row above.
        QTest::newRow("names compare exactly") << "startradiolisten"
                                               << "station" << none << none << none;
        QTest::newRow("an unknown name does nothing") << "Explode"
                                                      << "station" << none << none << none;
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QString, item);
        QFETCH(QStringList, playback);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, frame);
        run(action, itemOf(item));
        // The waiting form keeps the event loop running until the lists match, so a call that
        // arrives after Execute has returned still counts.
        QTRY_COMPARE(m_playback.calls, playback);
        QTRY_COMPARE(m_rig->calls(), pages);
        QTRY_COMPARE(m_rig->frame.calls, frame);
    }

    // A list answer is no station: nothing opens and nothing plays.
    void answersWithoutStationDoNothing()
    {
        // Replaces the single-page answer set in init with a plain base answer, which carries no
        // station entity.
        m_rig->radio().navigationResult = NavigationTuple{
            m_rig->vm.get(), std::make_shared<Types::Base::BroadcastAnswer>(), {}};
        run(QStringLiteral("NavigateToRadioStation"), itemOf(QStringLiteral("station")));
        run(QStringLiteral("StartRadioListen"), itemOf(QStringLiteral("station")));
        // Waiting for both entries first proves that the two actions did ask the page. The empty
        // playback and frame logs below then result from the answer and not from an action that
        // never ran.
        QTRY_COMPARE(m_rig->calls(), (QStringList{"radio#1 ItemNavigation radio", "radio#1 ItemNavigation footer"}));
        QVERIFY(m_playback.calls.isEmpty());
        QVERIFY(m_rig->frame.calls.isEmpty());
    }

    // The launcher actions go to the navigation module's tiles.
    void tileActionsPinAndUnpin()
    {
        // Holds the desktop entries and the tile data, so pinning writes to a directory that
        // disappears with the test.
        QTemporaryDir root;
        Tests::ScriptedDialogService dialogs;
        // Scripts the first button twice, once for pinning and once for unpinning, which matches
        // the two dialog calls counted at the end.
        dialogs.buttonAnswers = {0, 0};
        auto tiles = std::make_unique<ViewModel::TilesViewModel>(
            Platform::DesktopEntries(root.filePath(QStringLiteral("applications")), QStringLiteral("corvane")),
            root.filePath(QStringLiteral("local")));
        tiles->SetDialogService(&dialogs);
        // Taken before the move below, which leaves tiles empty while the object itself lives on
        // in the navigation controller.
        ViewModel::TilesViewModel& view = *tiles;
        m_rig->vm->NavigationController()->SetTilesViewModel(std::move(tiles));
        run(QStringLiteral("PinRadioItem"), itemOf(QStringLiteral("station")));
        // Tiles are looked up by the stream id of the item. The wait also makes sure the pin is
        // complete before the unpin starts, since the two actions act on the same tile.
        QTRY_VERIFY(view.IsTilePinned(QStringLiteral("s9")));
        run(QStringLiteral("UnpinRadioItem"), itemOf(QStringLiteral("station")));
        QTRY_VERIFY(!view.IsTilePinned(QStringLiteral("s9")));
        QCOMPARE(dialogs.calls.size(), 2);
    }

    // The playback object logs the call and then throws. The test passes when the entry is there
    // and no exception has come out of Execute.
    void failuresDoNotReachTheCaller()
    {
        m_playback.throwing = true;
        run(QStringLiteral("StopRadioListen"), itemOf(QStringLiteral("station")));
        QTRY_COMPARE(m_playback.calls, QStringList{"ContextStopClick s9"});
    }

    // run still requires CanExecute to be true, so deactivation takes effect in Execute and not in
    // the question. One action for playback and one for navigation cover both paths.
    void deactivatedDoesNothing()
    {
        m_command->deactivate();
        run(QStringLiteral("StopRadioListen"), itemOf(QStringLiteral("station")));
        run(QStringLiteral("NavigateToRadioStation"), itemOf(QStringLiteral("station")));
        QVERIFY(m_playback.calls.isEmpty());
        QVERIFY(m_rig->calls().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestMenuFlyoutCommand)
#include "tst_MenuFlyoutCommand.moc"
