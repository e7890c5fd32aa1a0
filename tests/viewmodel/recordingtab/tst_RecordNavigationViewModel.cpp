/*
 * Tests the view model that joins ongoing recordings, recorded files and downloaded episodes and
 * keeps one flag for whether any of them has an entry. Recorded stations come from a scripted
 * server answer, finished files from three temporary folders and a running download from a local
 * file server. init renews the rig, the folders and the dialog script; a test then prepares its
 * data, builds the navigation on the rig's view model and waits for a refresh or a command.
 * cleanup stops the controllers before the case is closed.
 */
#include "common/files/FolderWorker.h"
#include "controller/downloader/DownloadSticker.h"
#include "controller/episode/EpisodeController.h"
#include "platform/async/FireAndForget.h"
#include "platform/net/DownloadService.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/LocalFolderFiles.h"
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/message/MessageShower.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/recordingtab/LocalItemMenuMatch.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

static const QString g_home = Corvane::Tests::useTemporaryHome();

using namespace Corvane;
using Common::ItemPositionInArray;
using Common::ShadowDownloaderState;
using Tests::LocalFolderFiles;
using ViewModel::Message::MessageShower;
using ViewModel::RecordingTab::LocalItemMenuMatch;
using ViewModel::RecordingTab::RecordNavigationViewModel;

namespace {

// The server's list of the stations this session records.
QByteArray recordingList(const QStringList& stations)
{
    // TYPES assigns the numbers that the TYPE fields then refer to, so the two must agree: the
    // list itself is 1 and its entries are 2.
    QByteArray body =
        R"({"TYPES":{"jData.broadcast.radio.BrowseListView":1,"jData.broadcast.radio.StreamListItem":2},)"
        R"("TYPE":1,"isBackEnabled":false,"basePath":"/broadcast/radio/browse/HomeView/recording/","data":[)";
    // A comma goes before every entry but the first, and IDs count from 1: alpha and beta get 1
    // and 2. Names are inserted without escaping, so they must not contain quotes or backslashes.
    for (qsizetype i = 0; i < stations.size(); ++i) {
        body += QByteArray(i ? "," : "") + R"({"TYPE":2,"itemID":)" + QByteArray::number(i + 1) + R"(,"text":")"
            + stations.at(i).toUtf8() + R"(","stream":{"streamUID":")" + stations.at(i).toUtf8() + R"("}})";
    }
    return body + "]}";
}

std::shared_ptr<Types::Local::BroadcastLocalListItem> localItem(qint32 fileType, const QString& place,
                                                                const QString& name)
{
    // Exists in memory only; a test that needs the file must copy it into the folder itself. The
    // UID is put together as the viewers do it, so "individual" and "a.mp3" give individual/a.mp3.
    auto item = std::make_shared<Types::Local::BroadcastLocalListItem>();
    item->file->fileType = fileType;
    item->file->placeType = place;
    item->file->fullName = name;
    item->file->fileUID = place + u'/' + name;
    return item;
}

} // namespace

class TestRecordNavigationViewModel : public Tests::BrowseFixture {
    Q_OBJECT

    std::unique_ptr<RecordNavigationViewModel> makeNavigation()
    {
        // The navigation works on the rig's own view model, so it must not outlive m_rig. The
        // tests keep it in a local variable, which is gone before init replaces the rig.
        return std::make_unique<RecordNavigationViewModel>(*m_rig->vm);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startCatalogue());
        QVERIFY(m_sources.isValid());
        m_mp3 = Tests::AudioFixtures::makeMp3(m_sources.path(), Tests::Mp3Spec{.seconds = 2.0});
        QVERIFY(!m_mp3.isEmpty());
        QVERIFY(m_files.start());
        MessageShower::SetDialogService(&m_dialogs);
    }
    void cleanupTestCase() { MessageShower::SetDialogService(nullptr); }

    void init()
    {
        prepareCase();
        m_rig = std::make_unique<Tests::NavigationTestRig>(m_server);
        m_folders.emplace();
        // Separate folders let a test put a file into exactly one block and see which block
        // reacts.
        for (const char* name : {"cut", "continuous", "podcasts"})
            QVERIFY(QDir(m_folders->path()).mkpath(QString::fromLatin1(name)));
        Common::FolderWorker::SetTrackFolder(m_folders->filePath("cut"));
        Common::FolderWorker::SetContinuousFolder(m_folders->filePath("continuous"));
        Common::FolderWorker::SetPodcastFolder(m_folders->filePath("podcasts"));
        m_dialogs.calls.clear();
        m_dialogs.buttonAnswers.clear();
    }
    void cleanup()
    {
        // Tests may leave controllers behind, as the one without a download does. They are
        // stopped, and waited for, while the rig they belong to still exists.
        QCoro::waitFor(m_rig->vm->ControllersController()->StopAllControllers());
        endCase();
    }

    void emptyBlocksTurnTheFlagOffAfterTheFirstRefresh()
    {
        auto navigation = makeNavigation();
        // The flag starts as true before anything has been read. FirstTimeRefreshed is what tells
        // this assumed value from a checked one.
        QVERIFY(navigation->AtLeastOneItemExist());
        QVERIFY(!navigation->FirstTimeRefreshed());
        QSignalSpy flag(navigation.get(), &RecordNavigationViewModel::atLeastOneItemExistChanged);
        QCoro::waitFor(navigation->RefreshAllParts());
        QVERIFY(!navigation->AtLeastOneItemExist());
        QVERIFY(navigation->FirstTimeRefreshed());
        // A refresh of all parts signals once at its end, not once for each block.
        QCOMPARE(flag.size(), 1);
        QCOMPARE(navigation->OngoingRecordingViewer()->BlockParameters()->ItemsInBlock(), 0);
        const auto* state = navigation->OngoingPageState();
        // Both answers must exist even when nothing is recorded, so a page can read their lists
        // without a null check; only the lists are empty.
        QVERIFY(state->InternalListViewData() && state->InternalListViewData()->Data()->isEmpty());
        QVERIFY(state->ListViewAnswer() && state->ListViewAnswer()->Data()->isEmpty());

        navigation->CheckForItemsExisting();
        navigation->CheckForItemsExisting();
        // The signal is sent for each check, even if the value stays false: one from the refresh
        // and two from the direct calls make 3. The delete test relies on this to learn that the
        // work has ended.
        QCOMPARE(flag.size(), 3);
    }

    void anyBlockWithAnEntryTurnsTheFlagOn_data()
    {
        QTest::addColumn<QString>("folder");
        // The value is the subfolder that gets the file, and it also selects the block to update
        // later in the test.
        QTest::newRow("a recorded song") << "cut";
        QTest::newRow("a downloaded episode") << "podcasts";
    }
    void anyBlockWithAnEntryTurnsTheFlagOn()
    {
        QFETCH(QString, folder);
        QVERIFY(LocalFolderFiles::copy(m_mp3, m_folders->filePath(folder), "a.mp3"));
        auto navigation = makeNavigation();
        QCoro::waitFor(navigation->RefreshAllParts());
        QVERIFY(navigation->AtLeastOneItemExist());
        QVERIFY(QFile::remove(QDir(m_folders->filePath(folder)).filePath("a.mp3")));
        // Only the block whose file was removed is refreshed. That must be enough to work out the
        // flag again.
        QCoro::waitFor(folder == u"cut" ? navigation->UpdateRecordedStreams() : navigation->UpdateDownloadedEpisodes());
        QVERIFY(!navigation->AtLeastOneItemExist());
    }

    // The server's recorded stations come first, then the running download of an episode.
    void ongoingBlockListsRecordingsThenDownloads()
    {
        m_server.setFallback(Tests::jsonAnswer(recordingList({"alpha", "beta"})));
        QByteArray content = Tests::AudioFixtures::readFile(m_mp3);
        m_files.setContent(content);
        // Slow enough to be caught running, quick enough to end within the test.
        m_files.setPacing(4096, 20);
        Platform::DownloadServiceSettings settings;
        // The registry file lies in the test's own folder, so this service finds no transfers from
        // other runs. It has to become the shared service before the download starts.
        settings.registryFile = m_folders->filePath("transfers.json");
        auto service = std::make_shared<Platform::DownloadService>(settings);
        Platform::DownloadService::setShared(service);

        auto episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
        episode->episodeUID = QStringLiteral("ep-7");
        episode->podcastName = QStringLiteral("Show");
        episode->episodeName = QStringLiteral("Episode 7");
        episode->mediaType = QStringLiteral("audio");
        episode->url = m_files.url(QStringLiteral("/ep.mp3"));
        auto& controllers = *m_rig->vm->ControllersController();
        const auto controller = controllers.GetEpisodeControllerForUsing(episode, false);
        QVERIFY(controller);
        controller->ResetSticker();
        // Fetched after the reset, so that this is the sticker the download runs on. The later
        // pointer comparisons depend on it.
        const auto sticker = controller->Sticker();
        // Not awaited, because the list must be read while the download is running. The
        // QTRY_COMPARE below keeps the event loop going until that state is reached.
        Platform::fireAndForget(sticker->StartDownload(episode), QStringLiteral("test download"));
        QTRY_COMPARE(sticker->Status()->DownloaderStateIndex(), ShadowDownloaderState::DOWNLOADING);

        auto navigation = makeNavigation();
        QCoro::waitFor(navigation->UpdateOngoing());
        // This is a copy of the list, so a later refresh does not show in it and it has to be read
        // again after each update.
        auto data = *navigation->OngoingPageState()->ListViewAnswer()->Data();
        QCOMPARE(data.size(), 3);
        // Positions are given over the joined list: two stations and one download make FIRST,
        // MIDDLE and LAST. Numbering each source by itself would make the download ALONE.
        QCOMPARE(data.at(0)->itemPositionInArray, ItemPositionInArray::FIRST);
        QCOMPARE(data.at(1)->itemPositionInArray, ItemPositionInArray::MIDDLE);
        // The entry is the sticker object itself, so its progress shows in the list without
        // another refresh.
        QCOMPARE(data.at(2).get(), sticker.get());
        QCOMPARE(data.at(2)->itemPositionInArray, ItemPositionInArray::LAST);
        QCOMPARE(navigation->OngoingRecordingViewer()->BlockParameters()->ItemsInBlock(), 3);
        // Both properties must point to the same answer, not to two equal ones.
        QCOMPARE(navigation->OngoingPageState()->InternalListViewData(),
                 navigation->OngoingPageState()->ListViewAnswer());
        QVERIFY(navigation->AtLeastOneItemExist());

        // An ended download is listed by one more refresh, then it is gone.
        QTRY_COMPARE_WITH_TIMEOUT(sticker->Status()->DownloaderStateIndex(), ShadowDownloaderState::FINISHED, 20000);
        // An empty answer takes the stations away, which leaves the ended download as the single
        // entry and changes its position from LAST to ALONE.
        m_server.setFallback(Tests::jsonAnswer("{}"));
        QCoro::waitFor(navigation->UpdateOngoing());
        data = *navigation->OngoingPageState()->ListViewAnswer()->Data();
        QCOMPARE(data.size(), 1);
        QCOMPARE(data.at(0).get(), sticker.get());
        QCOMPARE(data.at(0)->itemPositionInArray, ItemPositionInArray::ALONE);
        // The refresh before this one listed the ended download for the last time. The sticker
        // still exists here, so it is left out because it was already shown as ended.
        QCoro::waitFor(navigation->UpdateOngoing());
        QCOMPARE(navigation->OngoingRecordingViewer()->BlockParameters()->ItemsInBlock(), 0);
        QVERIFY(navigation->OngoingPageState()->ListViewAnswer()->Data()->isEmpty());
        // The service is shut down before the shared pointer is cleared, so the next test starts
        // without it.
        service->Shutdown();
        Platform::DownloadService::setShared(nullptr);
    }

    void episodeControllerWithoutDownloadIsNotListed()
    {
        auto episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
        episode->episodeUID = QStringLiteral("ep-8");
        // The controller exists, but StartDownload is never called for it. Having a controller is
        // therefore not enough to be listed as ongoing.
        QVERIFY(m_rig->vm->ControllersController()->GetEpisodeControllerForUsing(episode, false));
        auto navigation = makeNavigation();
        QCoro::waitFor(navigation->UpdateOngoing());
        QCOMPARE(navigation->OngoingRecordingViewer()->BlockParameters()->ItemsInBlock(), 0);
        QVERIFY(navigation->OngoingPageState()->ListViewAnswer()->Data()->isEmpty());
        QVERIFY(!navigation->AtLeastOneItemExist());
    }

    void fastPlayOpensTheItemsOwnRecord()
    {
        auto navigation = makeNavigation();
        const auto item = localItem(1, "individual", "a.mp3");
        const auto tuple = navigation->LocalItemFastPlayNavigation(
            std::static_pointer_cast<Types::Base::BroadcastBaseItem>(item));
        QVERIFY(tuple);
        QCOMPARE(tuple->pageKind, QStringLiteral("immediately_start_to_play"));
        QCOMPARE(tuple->viewModel, m_rig->vm.get());
        // Only the single-view answer is filled; the other two stay null, so a receiver can tell
        // that one file is to be played.
        QVERIFY(tuple->answer && !tuple->answer->BroadcastItem && !tuple->answer->BroadcastListViewAnswer);
        const auto entity = std::dynamic_pointer_cast<Types::Local::BroadcastLocalSingleFileEntity>(
            tuple->answer->BroadcastSingleViewAnswer);
        QVERIFY(entity);
        // Compared by address: the entity shares the item's file record, so a status change is
        // seen by the list and the player alike.
        QCOMPARE(entity->file.get(), item->file.get());

        // An item of another type, a null item and a local item without a file record must each
        // give no target instead of a crash.
        QVERIFY(!navigation->LocalItemFastPlayNavigation(std::make_shared<Types::Radio::BroadcastRadioListItem>()));
        QVERIFY(!navigation->LocalItemFastPlayNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem>()));
        auto noFile = localItem(1, "individual", "a.mp3");
        noFile->file.reset();
        QVERIFY(
            !navigation->LocalItemFastPlayNavigation(std::static_pointer_cast<Types::Base::BroadcastBaseItem>(noFile)));
    }

    void deleteGoesToTheBlockOfTheFile_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("title");
        QTest::newRow("a cut song goes to the recordings") << 1 << "Delete cut song";
        QTest::newRow("a continuous recording goes to the recordings") << 2 << "Delete recorded stream";
        QTest::newRow("an episode goes to the downloads") << 3 << "Delete downloaded episode";
        // A number outside 1 to 3 is handled like a cut song, both in the block it goes to and in
        // the title of the question.
        QTest::newRow("an unknown kind goes to the recordings") << 7 << "Delete cut song";
    }
    void deleteGoesToTheBlockOfTheFile()
    {
        QFETCH(int, fileType);
        QFETCH(QString, title);
        // Only type 2 uses the place "continual". Type 3 keeps "individual" and differs by its
        // folder, so the place alone cannot tell an episode from a cut song.
        const QString place = fileType == 2 ? "continual" : "individual";
        const QString folder = fileType == 2 ? "continuous" : fileType == 3 ? "podcasts" : "cut";
        QVERIFY(LocalFolderFiles::copy(m_mp3, m_folders->filePath(folder), "a.mp3"));
        auto navigation = makeNavigation();
        m_dialogs.buttonAnswers << 1;
        auto* command = navigation->DeleteCommand();
        QVERIFY(command->CanExecute({}));
        // The delete ends with a look at what is left.
        QSignalSpy ended(navigation.get(), &RecordNavigationViewModel::atLeastOneItemExistChanged);
        // Execute returns before the delete is done, so the spy has to be in place first and the
        // test waits for its signal. No refresh has run, which means that the file is found from
        // the item's own fields and not from a listed row.
        command->Execute(QVariant::fromValue(
            std::static_pointer_cast<Types::Base::BroadcastBaseItem>(localItem(fileType, place, "a.mp3"))));
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!QFile::exists(QDir(m_folders->filePath(folder)).filePath("a.mp3")));
        // The flag was still at its initial true, so false here shows that the delete looked again
        // at what is left.
        QVERIFY(!navigation->AtLeastOneItemExist());
        QCOMPARE(m_dialogs.calls, QStringList{"ShowMessage " + title + " | Delete 'a'? | Cancel,Delete"});
    }

    void deleteOfAnythingElseDoesNothing()
    {
        auto navigation = makeNavigation();
        // Calls Delete directly, because it can be awaited; an item of another type and a null
        // item both have to end without a question.
        QCoro::waitFor(navigation->DeleteCommand()->Delete(std::make_shared<Types::Radio::BroadcastRadioListItem>()));
        QCoro::waitFor(navigation->DeleteCommand()->Delete(nullptr));
        QVERIFY(m_dialogs.calls.isEmpty());
        // After deactivate the command reports that it cannot run, and a direct call to Delete,
        // which does not pass through CanExecute, asks nothing either.
        navigation->deactivate();
        QVERIFY(!navigation->DeleteCommand()->CanExecute({}));
        QCoro::waitFor(navigation->DeleteCommand()->Delete(localItem(1, "individual", "a.mp3")));
        QVERIFY(m_dialogs.calls.isEmpty());
    }

    void menuFindsTheStatusOfTheItemsUid()
    {
        const auto item = localItem(1, "individual", "a.mp3");
        auto same = std::make_shared<Types::LivingItems::ControllerStatus>();
        same->setControllerId(QStringLiteral("individual/a.mp3"));
        auto otherFolder = std::make_shared<Types::LivingItems::ControllerStatus>();
        // The same file name in another place, and the bare display name, are near misses: only
        // the complete UID may match. The right status comes last in the list, so Find has to pass
        // over both first.
        otherFolder->setControllerId(QStringLiteral("continual/a.mp3"));
        auto displayName = std::make_shared<Types::LivingItems::ControllerStatus>();
        displayName->setControllerId(QStringLiteral("a"));
        QCOMPARE(LocalItemMenuMatch::Find({otherFolder, displayName, same}, *item), same);
        // Without an exact match the result is null, so callers have to check it.
        QCOMPARE(LocalItemMenuMatch::Find({otherFolder, displayName}, *item), nullptr);
    }

private:
    QTemporaryDir m_sources;
    std::optional<QTemporaryDir> m_folders;
    QString m_mp3;
    // Serves the episode's bytes at a set pace and is separate from m_server, which answers the
    // catalogue requests.
    Tests::RangeFileServer m_files;
    // MessageShower holds a pointer to this member until cleanupTestCase, so it has to live as
    // long as the test object.
    Tests::ScriptedDialogService m_dialogs;
};

CORVANE_TEST_MAIN(TestRecordNavigationViewModel)
#include "tst_RecordNavigationViewModel.moc"
