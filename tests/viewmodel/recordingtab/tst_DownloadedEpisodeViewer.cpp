/*
 * Runs the downloaded-episodes viewer against real files in a temporary folder. The sample MP3 and
 * MP4 are made once and copied or tagged into a folder that is new for each test. A test puts
 * files in place, waits for RefreshDownloadedList and compares the model's rows and the block's
 * item count; the delete tests also compare the question put to the user. The podcast folder and
 * the dialog service are static settings, so init and initTestCase must set them before a viewer
 * uses them.
 */
#include "common/files/FolderWorker.h"
#include "tests/helpers/LocalFolderFiles.h"
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/message/MessageShower.h"
#include "viewmodel/recordingtab/DownloadedEpisodeViewer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

// Initialised before the test's main runs, so the home folder is already switched when the first
// object looks it up. The call is made for that effect; the string is not read here.
static const QString g_home = Corvane::Tests::useTemporaryHome();

using Corvane::Common::FolderWorker;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::LocalFolderFiles;
using Corvane::Tests::Mp3Spec;
using Corvane::ViewModel::Message::MessageShower;
using Corvane::ViewModel::RecordingTab::DownloadedEpisodeViewer;
using Corvane::ViewModel::RecordingTab::LocalItemsModel;
using Tag = LocalFolderFiles::Tag;

// QTest keeps table values in QVariant, so the Tag column needs a registered metatype. The macro
// has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(Tag)

namespace {

QStringList namesOf(const LocalItemsModel& model)
{
    QStringList names;
    for (const auto& item : model.ItemList())
        names << item->file->fullName;
    // Sorted, so that the comparisons do not depend on the order in which the folder's files were
    // listed.
    names.sort();
    return names;
}

} // namespace

class TestDownloadedEpisodeViewer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(sources.isValid());
        Mp3Spec episode;
        // The samples differ in length, 2 and 3 seconds, so the expected 00:02 and 00:03 also tell
        // which of them was read.
        episode.seconds = 2.0;
        plainMp3 = AudioFixtures::makeMp3(sources.path(), episode);
        AacSpec video;
        video.seconds = 3.0;
        plainMp4 = AudioFixtures::makeMp4(sources.path(), video);
        QVERIFY(!plainMp3.isEmpty() && !plainMp4.isEmpty());
        // The shower gets a pointer to a member of this object, so cleanupTestCase takes it back
        // before the object is destroyed.
        MessageShower::SetDialogService(&dialogs);
    }
    void cleanupTestCase() { MessageShower::SetDialogService(nullptr); }

    void init()
    {
        // Emplacing destroys the previous QTemporaryDir, and its files with it, before the new one
        // is made. No test sees files left by another.
        folder.emplace();
        QVERIFY(folder->isValid());
        // The setting still names the folder just removed, so it has to be renewed each time.
        FolderWorker::SetPodcastFolder(folder->path());
        dialogs.calls.clear();
        // Dropping leftover answers matters as much as dropping calls: an unused one would answer
        // the next test's question.
        dialogs.buttonAnswers.clear();
    }

    void listing_data()
    {
        // The column names must match the strings given to QFETCH and QTEST in listing(). Rows
        // that expect no entry leave the later columns empty, since the test returns before it
        // reads them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasTag");
        QTest::addColumn<Tag>("tag");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<QString>("streamType");
        QTest::addColumn<QString>("length");

        const Tag full{"Host", "Episode 7", "The Show", "http://covers.example/e.png"};
        QTest::newRow("a tagged audio episode shows artist and title, show and cover")
            << "ep7.mp3" << true << full << true << "Host - Episode 7"
            << "The Show"
            << "http://covers.example/e.png"
            << "audio"
            << "MP3"
            << "00:02";
        // Without a tag the name loses its extension, ep8.mp3 becoming ep8, and the resource falls
        // back to a fixed text while the cover stays empty.
        QTest::newRow("an untagged audio episode shows its file name") << "ep8.mp3" << false << Tag{} << true << "ep8"
                                                                       << "Unknown resource"
                                                                       << ""
                                                                       << "audio"
                                                                       << "MP3"
                                                                       << "00:02";
        // The space must come out as an empty cover, while the other tag values are used as usual:
        // H and T give "H - T".
        QTest::newRow("a cover of one space is no cover")
            << "ep9.mp3" << true << Tag{"H", "T", "S", " "} << true << "H - T"
            << "S"
            << ""
            << "audio"
            << "MP3"
            << "00:02";
        QTest::newRow("a video episode shows its file name and no tag values")
            << "talk.mp4" << false << Tag{} << true << "talk"
            << "Unknown resource"
            << ""
            << "video"
            << "MP4"
            << "00:03";
        // The copied content is a complete MP3, so it is the name alone, with the marker ahead of
        // the extension, that keeps the file off the list.
        QTest::newRow("an audio download that still runs is not listed")
            << "ep10bXAzZG93bmxvYWRpbmc=.mp3" << false << Tag{} << false << ""
            << ""
            << ""
            << ""
            << ""
            << "";
        QTest::newRow("a video download that still runs is not listed")
            << "talkbXA0ZG93bmxvYWRpbmc=.mp4" << false << Tag{} << false << ""
            << ""
            << ""
            << ""
            << ""
            << "";
        // The extension is compared with its case. The content is again a valid MP3, so nothing
        // but the spelling of the type can exclude it.
        QTest::newRow("an upper-case MP3 type is not listed") << "EP.MP3" << false << Tag{} << false << ""
                                                              << ""
                                                              << ""
                                                              << ""
                                                              << ""
                                                              << "";
        QTest::newRow("a mixed-case MP4 type is not listed") << "talk.Mp4" << false << Tag{} << false << ""
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << "";
        // This file also gets the MP3 sample as its content, which shows that the extension
        // decides and not what is inside.
        QTest::newRow("an AAC file is not listed") << "ep.aac" << false << Tag{} << false << ""
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "";
    }
    void listing()
    {
        QFETCH(QString, name);
        QFETCH(bool, hasTag);
        QFETCH(Tag, tag);
        QFETCH(bool, listed);

        // The comparison ignores case so that talk.Mp4 gets video content. Every other name,
        // ep.aac included, gets the MP3 sample.
        const QString source = name.endsWith(QStringLiteral("mp4"), Qt::CaseInsensitive) ? plainMp4 : plainMp3;
        QVERIFY(hasTag ? LocalFolderFiles::tagged(source, folder->path(), name, tag)
                       : LocalFolderFiles::copy(source, folder->path(), name));
        DownloadedEpisodeViewer viewer;
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        const auto& items = viewer.DownloadedFilesList()->ItemList();
        // Checked ahead of the branch, so the count must agree with the list for 0 entries as well
        // as for 1.
        QCOMPARE(viewer.BlockParameters()->ItemsInBlock(), int(items.size()));
        if (!listed) {
            QVERIFY(items.isEmpty());
            return;
        }
        QCOMPARE(items.size(), 1);
        const auto& file = *items.front()->file;
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(file.displayName, "displayName");
        QTEST(file.fileTakenFromResource, "resource");
        QTEST(file.cover, "cover");
        QTEST(file.mediaType, "mediaType");
        QTEST(file.streamDisplayType, "streamType");
        QTEST(file.fileLength, "length");
        QCOMPARE(file.fileType, 3);
        QCOMPARE(file.broadcastType, QStringLiteral("podcast"));
        QCOMPARE(file.placeType, QStringLiteral("individual"));
        // The UID is the place type, a slash and the full file name, such as individual/ep7.mp3.
        // The status carries the same text, which is how a status can be matched to its file.
        QCOMPARE(file.fileUID, "individual/" + name);
        QCOMPARE(file.Status()->ControllerId(), file.fileUID);
    }

    void finishedDownloadIsListedAtTheNextRefresh()
    {
        const QString running = QDir(folder->path()).filePath("epbXAzZG93bmxvYWRpbmc=.mp3");
        QVERIFY(QFile::copy(plainMp3, running));
        DownloadedEpisodeViewer viewer;
        // Watches the model through all refreshes below and reports a test failure when its
        // signals and its row counts disagree.
        QAbstractItemModelTester tester(viewer.DownloadedFilesList(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QCOMPARE(viewer.DownloadedFilesList()->rowCount(), 0);

        // The spies start after the first refresh, so they count only what the second one does.
        // One insertion without a reset means that the existing model is updated in place, and
        // attached views keep their state.
        QSignalSpy inserted(viewer.DownloadedFilesList(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(viewer.DownloadedFilesList(), &QAbstractItemModel::modelReset);
        QVERIFY(QFile::rename(running, QDir(folder->path()).filePath("ep.mp3")));
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QCOMPARE(namesOf(*viewer.DownloadedFilesList()), QStringList({"ep.mp3"}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);

        // Removal has to be just as fine-grained: the vanished file takes its own row along, and
        // the block count returns to 0.
        QSignalSpy removed(viewer.DownloadedFilesList(), &QAbstractItemModel::rowsRemoved);
        QVERIFY(QFile::remove(QDir(folder->path()).filePath("ep.mp3")));
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(viewer.BlockParameters()->ItemsInBlock(), 0);
    }

    void sameDisplayNameTwiceIsListedTwice()
    {
        // Both files will show "Host - Same" and differ only in file name. Listing a.mp3 first
        // makes the second refresh compare b.mp3 with an entry that looks equal; matching by
        // display name would lose it.
        const Tag same{"Host", "Same", "", ""};
        QVERIFY(LocalFolderFiles::tagged(plainMp3, folder->path(), "a.mp3", same));
        DownloadedEpisodeViewer viewer;
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QVERIFY(LocalFolderFiles::tagged(plainMp3, folder->path(), "b.mp3", same));
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QCOMPARE(namesOf(*viewer.DownloadedFilesList()), QStringList({"a.mp3", "b.mp3"}));
    }

    // The folder is looked up at every refresh, so one picked in the settings counts at once.
    void changedFolderIsListedAtTheNextRefresh()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, folder->path(), "old.mp3"));
        DownloadedEpisodeViewer viewer;
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QCOMPARE(namesOf(*viewer.DownloadedFilesList()), QStringList({"old.mp3"}));

        QTemporaryDir other;
        QVERIFY(LocalFolderFiles::copy(plainMp3, other.path(), "new.mp3"));
        // The setting outlives the local folder, which is deleted when this test returns; init
        // names a new one before the next test. The old file still exists, so its row must go
        // because the folder changed.
        FolderWorker::SetPodcastFolder(other.path());
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QCOMPARE(namesOf(*viewer.DownloadedFilesList()), QStringList({"new.mp3"}));
    }

    void deleteAsksAndRemovesTheFile_data()
    {
        // The answer is an index into the buttons Cancel and Delete, so 1 confirms and 0 declines;
        // -1 stands for no button at all.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Delete removes the file") << 1 << true;
        QTest::newRow("Cancel keeps the file") << 0 << false;
        QTest::newRow("a dismissed dialog keeps the file") << -1 << false;
    }
    void deleteAsksAndRemovesTheFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QVERIFY(LocalFolderFiles::copy(plainMp3, folder->path(), "ep.mp3"));
        // Both files have the display name ep. The second is there to show that deleting one does
        // not touch the other, on disk or in the list.
        QVERIFY(LocalFolderFiles::copy(plainMp4, folder->path(), "ep.mp4"));
        const QString path = QDir(folder->path()).filePath("ep.mp3");
        const QString sibling = QDir(folder->path()).filePath("ep.mp4");
        const QByteArray siblingSum = LocalFolderFiles::checksum(sibling);
        DownloadedEpisodeViewer viewer;
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        const auto& items = viewer.DownloadedFilesList()->ItemList();
        // Looked up by full name, since neither the row order nor the shared display name
        // identifies the MP3.
        const auto it = std::find_if(items.begin(), items.end(),
                                     [](const auto& i) { return i->file->fullName == u"ep.mp3"; });
        QVERIFY(it != items.end());

        // The answer has to be queued before DeleteItem runs, because the question is asked and
        // answered inside that call.
        dialogs.buttonAnswers << answer;
        QCoro::waitFor(viewer.DeleteItem(*it));
        QCOMPARE(dialogs.calls, QStringList({"ShowMessage Delete downloaded episode | Delete 'ep'? | Cancel,Delete"}));
        QCOMPARE(QFile::exists(path), !deleted);
        QCOMPARE(LocalFolderFiles::checksum(sibling), siblingSum);
        // No refresh is requested in between, so DeleteItem itself must leave the list in step
        // with the folder.
        QCOMPARE(namesOf(*viewer.DownloadedFilesList()),
                 deleted ? QStringList({"ep.mp4"}) : QStringList({"ep.mp3", "ep.mp4"}));
    }

    void deletingAFileThatIsGoneTellsNothing()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, folder->path(), "ep.mp3"));
        DownloadedEpisodeViewer viewer;
        QVERIFY(QCoro::waitFor(viewer.RefreshDownloadedList()));
        QVERIFY(QFile::remove(QDir(folder->path()).filePath("ep.mp3")));
        // The file vanished after the refresh, so the row is stale. DeleteItem asks nothing in
        // that case and leaves the row in place; a later refresh is what drops missing files.
        QCoro::waitFor(viewer.DeleteItem(viewer.DownloadedFilesList()->ItemList().front()));
        QVERIFY(dialogs.calls.isEmpty());
        QCOMPARE(viewer.DownloadedFilesList()->rowCount(), 1);
    }

private:
    QTemporaryDir sources;
    // Optional, so that init can replace the folder; a QTemporaryDir cannot be pointed at a new
    // directory.
    std::optional<QTemporaryDir> folder;
    QString plainMp3;
    QString plainMp4;
    Corvane::Tests::ScriptedDialogService dialogs;
};

CORVANE_TEST_MAIN(TestDownloadedEpisodeViewer)
#include "tst_DownloadedEpisodeViewer.moc"
