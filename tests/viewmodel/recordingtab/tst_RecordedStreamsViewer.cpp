/*
 * Runs a RecordedStreamsViewer against real audio files on disk and compares the list it builds,
 * the dialogs it raises and the files it leaves behind. Source recordings are generated once, then
 * copied or tagged into a cut folder and a continuous folder that are made anew for each test run
 * and handed to FolderWorker before a viewer exists. Tests drive the viewer's coroutines to
 * completion with QCoro::waitFor, so the line after a refresh or a delete sees its final state.
 * FolderWorker and MessageShower are set through static calls, so their settings outlast a test:
 * init() renews the folders and clears the dialog script, while the dialog service stays
 * registered for the whole run.
 */
#include "common/files/FolderWorker.h"
#include "tests/helpers/LocalFolderFiles.h"
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/message/MessageShower.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <unistd.h>

// Initialised with the file's static objects, so the helper has done its work before the test
// slots run and look up paths.
static const QString g_home = Corvane::Tests::useTemporaryHome();

using Corvane::Common::FolderWorker;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::LocalFolderFiles;
using Corvane::Tests::Mp3Spec;
using Corvane::ViewModel::Message::MessageShower;
using Corvane::ViewModel::RecordingTab::LocalItemsModel;
using Corvane::ViewModel::RecordingTab::RecordedStreamsViewer;
using Tag = LocalFolderFiles::Tag;

// Lets a Tag travel through QVariant, which addColumn<Tag> and QFETCH rely on. It has to stand at
// global scope and ahead of those uses.
Q_DECLARE_METATYPE(Tag)

namespace {

// Collects the uids in row order, so comparing the result checks the sorting as well as the
// content. Tests that care about content alone sort it first.
QStringList uidsOf(const LocalItemsModel& model)
{
    QStringList uids;
    for (const auto& item : model.ItemList())
        uids << item->file->fileUID;
    return uids;
}

} // namespace

// QtTest calls the private slots in declaration order. A slot ending in _data supplies the rows
// for the slot of the same name, and init() runs again for each row, so rows share no files.
class TestRecordedStreamsViewer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failed check here stops the whole run, since the tests depend on these recordings. They
    // can be built once because tests work on copies and leave the originals alone.
    void initTestCase()
    {
        QVERIFY(sources.isValid());
        Mp3Spec shortSong;
        shortSong.seconds = 2.0;
        plainMp3 = AudioFixtures::makeMp3(sources.path(), shortSong);
        AacSpec shortAac;
        shortAac.seconds = 2.0;
        plainAac = AudioFixtures::makeAdts(sources.path(), shortAac);
        // 75 * 60 gives 4500 seconds, long enough to need an hours field. At 8 kbit/s, or 1000
        // bytes a second, the file stays near 4.5 MB despite its length.
        Mp3Spec longRecording;
        longRecording.bitRateKbps = 8;
        longRecording.sampleRate = 8000;
        longRecording.channels = 1;
        longRecording.seconds = 75 * 60;
        longMp3 = AudioFixtures::makeMp3(sources.path(), longRecording);
        // An empty path is taken as a failed generation; without this check the error would
        // surface later as a puzzling copy failure.
        QVERIFY(!plainMp3.isEmpty() && !plainAac.isEmpty() && !longMp3.isEmpty());
        // MessageShower gets the address of a member, so the registration must end before this
        // object dies; cleanupTestCase() sees to that.
        MessageShower::SetDialogService(&dialogs);
    }
    void cleanupTestCase() { MessageShower::SetDialogService(nullptr); }

    // Gives each test, and each data row, two empty folders and an empty dialog script.
    void init()
    {
        // emplace() destroys the previous QTemporaryDir first, which deletes its tree, and then
        // creates a new one. Files from an earlier test therefore cannot show up in the next
        // listing.
        folders.emplace();
        QVERIFY(folders->isValid());
        QVERIFY(QDir(folders->path()).mkpath(QStringLiteral("cut"))
                && QDir(folders->path()).mkpath(QStringLiteral("continuous")));
        cutDir = folders->filePath(QStringLiteral("cut"));
        continuousDir = folders->filePath(QStringLiteral("continuous"));
        // Setting both folders every time also undoes a redirection made by a test, such as the
        // one that points both kinds at a single folder.
        FolderWorker::SetTrackFolder(cutDir);
        FolderWorker::SetContinuousFolder(continuousDir);
        // Calls and unused answers would otherwise carry over: tests compare the complete call
        // list, and a leftover answer could confirm a later deletion.
        dialogs.calls.clear();
        dialogs.buttonAnswers.clear();
    }

    // One file in one folder, and the entry it gives (or none).
    void listing_data()
    {
        // The columns up to "listed" describe the input, the rest the expected entry. Rows that
        // are not listed leave the rest empty, because listing() returns before reading them.
        QTest::addColumn<bool>("cutSong");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("hasTag");
        QTest::addColumn<Tag>("tag");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("streamType");
        QTest::addColumn<QString>("length");

        const Tag full{"Artist", "Title", "Station FM", "http://covers.example/a.jpg"};
        QTest::newRow("a tagged cut song shows artist and title, station and cover")
            << true << "song.mp3"
            << "mp3" << true << full << true << "Artist - Title"
            << "Station FM"
            << "http://covers.example/a.jpg"
            << "MP3"
            << "00:02";
        // A title alone is not enough for a cut song: the name falls back to the file name without
        // its extension, so lonely.mp3 gives "lonely" and not "Title".
        QTest::newRow("a cut song without artist shows its file name")
            << true << "lonely.mp3"
            << "mp3" << true << Tag{"", "Title", "Station FM", ""} << true << "lonely"
            << "Station FM"
            << ""
            << "MP3"
            << "00:02";
        // Uses the same tag as the first row. The folder alone makes the difference between
        // "Artist - Title" and "Title".
        QTest::newRow("a continuous recording shows its title alone") << false << "stream.mp3"
                                                                      << "mp3" << true << full << true << "Title"
                                                                      << "Station FM"
                                                                      << "http://covers.example/a.jpg"
                                                                      << "MP3"
                                                                      << "00:02";
        // The artist is set but does not stand in for the missing title. The empty station yields
        // the same "Unknown resource" as a file with no tag.
        QTest::newRow("a continuous recording without title shows its file name")
            << false << "stream.mp3"
            << "mp3" << true << Tag{"Artist", "", "", ""} << true << "stream"
            << "Unknown resource"
            << ""
            << "MP3"
            << "00:02";
        QTest::newRow("a cover of spaces only is no cover")
            << true << "song.mp3"
            << "mp3" << true << Tag{"A", "T", "S", "   "} << true << "A - T"
            << "S"
            << ""
            << "MP3"
            << "00:02";
        QTest::newRow("an untagged file has an unknown resource") << true << "plain.mp3"
                                                                  << "mp3" << false << Tag{} << true << "plain"
                                                                  << "Unknown resource"
                                                                  << ""
                                                                  << "MP3"
                                                                  << "00:02";
        QTest::newRow("an AAC recording is listed as AAC") << false << "stream.aac"
                                                           << "aac" << false << Tag{} << true << "stream"
                                                           << "Unknown resource"
                                                           << ""
                                                           << "AAC"
                                                           << "00:02";
        // Expects 4500 seconds as "1:15:00", with an unpadded hour, whereas the short files show
        // "00:02" with no hours field.
        QTest::newRow("a recording of an hour and more shows the hours") << false << "long.mp3"
                                                                         << "long" << false << Tag{} << true << "long"
                                                                         << "Unknown resource"
                                                                         << ""
                                                                         << "MP3"
                                                                         << "1:15:00";
        // The content is a valid MP3, so the upper-case extension is the one reason for leaving
        // the file out.
        QTest::newRow("an upper-case MP3 type is not listed") << true << "LOUD.MP3"
                                                              << "mp3" << false << Tag{} << false << ""
                                                              << ""
                                                              << ""
                                                              << ""
                                                              << "";
        QTest::newRow("a mixed-case AAC type is not listed") << false << "stream.Aac"
                                                             << "aac" << false << Tag{} << false << ""
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << "";
        // Valid MP3 data under a .wav name: the extension decides, not the content.
        QTest::newRow("another type is not listed") << true << "song.wav"
                                                    << "mp3" << false << Tag{} << false << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "";
    }
    // Places one file, refreshes a new viewer and checks the single entry, or the empty list,
    // against the row.
    void listing()
    {
        QFETCH(bool, cutSong);
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(bool, hasTag);
        QFETCH(Tag, tag);
        QFETCH(bool, listed);

        const QString folder = cutSong ? cutDir : continuousDir;
        // A source other than "aac" or "long" falls through to the short MP3.
        const QString from = source == u"aac" ? plainAac : source == u"long" ? longMp3 : plainMp3;
        QVERIFY(hasTag ? LocalFolderFiles::tagged(from, folder, name, tag)
                       : LocalFolderFiles::copy(from, folder, name));

        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        const auto& items = viewer.MixedFilesList()->ItemList();
        // Compared before the early return, so the block size is checked for an empty list too.
        QCOMPARE(viewer.BlockParameters()->ItemsInBlock(), int(items.size()));
        if (!listed) {
            QVERIFY(items.isEmpty());
            return;
        }
        QCOMPARE(items.size(), 1);
        const auto& file = *items.front()->file;
        QTEST(file.displayName, "displayName");
        QTEST(file.fileTakenFromResource, "resource");
        QTEST(file.cover, "cover");
        QTEST(file.streamDisplayType, "streamType");
        QTEST(file.fileLength, "length");
        const QString place = cutSong ? QStringLiteral("individual") : QStringLiteral("continual");
        QCOMPARE(file.placeType, place);
        // The file type follows the folder: 1 for a cut song, 2 for a continuous recording.
        QCOMPARE(file.fileType, cutSong ? 1 : 2);
        QCOMPARE(file.fullName, name);
        // The uid joins place and file name, as in "individual/song.mp3". The prefix keeps equal
        // names in the two folders apart, and the status object must carry the same id.
        QCOMPARE(file.fileUID, place + u'/' + name);
        QCOMPARE(file.Status()->ControllerId(), file.fileUID);
        QCOMPARE(file.broadcastType, QStringLiteral("radio"));
        QCOMPARE(file.mediaType, QStringLiteral("audio"));
        // The expected text is formatted from the entry's own date, so the test needs no knowledge
        // of when the file was written.
        QCOMPARE(file.dateCreatedStringFormat, file.dateCreated.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
        // A list of one has its own position value; it is neither FIRST nor LAST.
        QCOMPARE(items.front()->itemPositionInArray, Corvane::Common::ItemPositionInArray::ALONE);
    }

    // Puts the middle file in the other folder, so the order comes out right only if both folders
    // are sorted together instead of one after the other.
    void newestFirstAndPositions()
    {
        const QDateTime base = QDateTime::currentDateTime().addDays(-3);
        const QStringList names{"old.mp3", "middle.mp3", "new.mp3"};
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(LocalFolderFiles::copy(plainMp3, i == 1 ? continuousDir : cutDir, names.at(i)));
            const QString path = QDir(i == 1 ? continuousDir : cutDir).filePath(names.at(i));
            // The stamps are base, base + 3600 s and base + 7200 s, which gives new, middle, old
            // when read newest first.
            QVERIFY(LocalFolderFiles::touch(path, base.addSecs(i * 3600)));
            // Where the file system keeps birth times they decide; the next file is born later.
            QTRY_VERIFY(QDateTime::currentDateTime() > QFileInfo(path).birthTime().addMSecs(1));
        }
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCOMPARE(uidsOf(*viewer.MixedFilesList()),
                 QStringList({"individual/new.mp3", "continual/middle.mp3", "individual/old.mp3"}));
        using Position = Corvane::Common::ItemPositionInArray;
        const auto& items = viewer.MixedFilesList()->ItemList();
        QCOMPARE(items.at(0)->itemPositionInArray, Position::FIRST);
        QCOMPARE(items.at(1)->itemPositionInArray, Position::MIDDLE);
        QCOMPARE(items.at(2)->itemPositionInArray, Position::LAST);
    }

    // Two recordings of one song, and one file name in both folders: every file is listed.
    void everyRecordingIsListedWhateverItsName()
    {
        const Tag song{"Artist", "Song", "", ""};
        QVERIFY(LocalFolderFiles::tagged(plainMp3, cutDir, "first.mp3", song));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCOMPARE(uidsOf(*viewer.MixedFilesList()), QStringList({"individual/first.mp3"}));

        QVERIFY(LocalFolderFiles::tagged(plainMp3, cutDir, "second.mp3", song));
        QVERIFY(LocalFolderFiles::copy(plainMp3, continuousDir, "first.mp3"));
        QCoro::waitFor(viewer.RefreshRecordedList());
        // Sorted because these files are created moments apart and their order is not the subject
        // here.
        QStringList uids = uidsOf(*viewer.MixedFilesList());
        uids.sort();
        QCOMPARE(uids, QStringList({"continual/first.mp3", "individual/first.mp3", "individual/second.mp3"}));
        QCOMPARE(viewer.BlockParameters()->ItemsInBlock(), 3);
    }

    // A file that cannot be measured is skipped and logged; the others are listed.
    void badFileIsSkipped()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "good.mp3"));
        QFile broken(QDir(cutDir).filePath("broken.mp3"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no audio in here\n");
        broken.close();
        // Root reads files whatever their permission bits say, so the locked file would be listed
        // like a good one. That half of the test is left out for root.
        const bool root = ::geteuid() == 0;
        if (!root) {
            QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "locked.mp3"));
            // An empty permission set takes away reading as well as writing; the file is still
            // found in the folder but cannot be opened.
            QVERIFY(QFile::setPermissions(QDir(cutDir).filePath("locked.mp3"), QFile::Permissions()));
        }
        QVERIFY(LocalFolderFiles::copy(plainMp3, continuousDir, "stream.mp3"));

        // Must exist before the refresh, which is when the skipped files are reported.
        Corvane::Tests::DiagnosticCapture capture;
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QStringList uids = uidsOf(*viewer.MixedFilesList());
        uids.sort();
        QCOMPARE(uids, QStringList({"continual/stream.mp3", "individual/good.mp3"}));
        // Polls instead of checking once, which allows for a message that arrives after the
        // refresh has returned.
        QTRY_VERIFY(capture.shortTexts().join('\n').contains("skipped 'broken.mp3'"));
        if (!root)
            QVERIFY(capture.shortTexts().join('\n').contains("skipped 'locked.mp3'"));
    }

    // When both kinds share a folder, the file counts as a cut song, hence the "individual" prefix
    // and no "continual" twin.
    void oneFolderForBothKindsListsItOnce()
    {
        FolderWorker::SetContinuousFolder(cutDir);
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "song.mp3"));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCOMPARE(uidsOf(*viewer.MixedFilesList()), QStringList({"individual/song.mp3"}));
    }

    // The list changes row by row, never by a reset.
    void refreshesChangeSingleRows()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "a.mp3"));
        QVERIFY(LocalFolderFiles::copy(plainMp3, continuousDir, "b.mp3"));
        RecordedStreamsViewer viewer;
        // Checks the model's consistency as its signals arrive and reports a violation as a test
        // failure. Attached before the first refresh, it covers the initial fill too.
        QAbstractItemModelTester tester(viewer.MixedFilesList(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCOMPARE(viewer.MixedFilesList()->rowCount(), 2);

        // The spies start after the initial fill, so they count just the changes that follow.
        QSignalSpy inserted(viewer.MixedFilesList(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(viewer.MixedFilesList(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(viewer.MixedFilesList(), &QAbstractItemModel::modelReset);
        QSignalSpy listNotice(&viewer, &RecordedStreamsViewer::mixedFilesListChanged);
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "c.mp3"));
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCOMPARE(inserted.size(), 1);
        // Arguments 1 and 2 of rowsInserted are the first and last new row. Both are 0: one row at
        // the top, since c.mp3 is the newest file.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(listNotice.size(), 1);
        QCOMPARE(uidsOf(*viewer.MixedFilesList()).front(), QStringLiteral("individual/c.mp3"));

        // Only this spy is cleared. The removed and listNotice counts keep adding up through the
        // rest of the test.
        inserted.clear();
        QVERIFY(QFile::remove(QDir(continuousDir).filePath("b.mp3")));
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(viewer.BlockParameters()->ItemsInBlock(), 2);

        // An unchanged folder changes nothing but the notices.
        QCoro::waitFor(viewer.RefreshRecordedList());
        // Still the one removal from the previous step, not a new one.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 0);
        // One notice per refresh since the spy was attached: after adding c.mp3, after removing
        // b.mp3 and after the unchanged pass.
        QCOMPARE(listNotice.size(), 3);
    }

    // Calls GlueLists() by itself once a refresh is complete. It must not append the same entries
    // again, so the single file keeps its single row.
    void emptyAppendsOfTheTwoListsChangeNothing()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "a.mp3"));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QSignalSpy inserted(viewer.MixedFilesList(), &QAbstractItemModel::rowsInserted);
        viewer.GlueLists();
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(viewer.MixedFilesList()->rowCount(), 1);
    }

    // The same name in both folders: deleting the continuous recording leaves the cut song.
    void deleteRemovesOnlyTheChosenFile_data()
    {
        QTest::addColumn<bool>("chooseCutSong");
        QTest::newRow("the continuous recording of a shared name") << false;
        QTest::newRow("the cut song of a shared name") << true;
    }
    void deleteRemovesOnlyTheChosenFile()
    {
        QFETCH(bool, chooseCutSong);
        // The tag makes this copy differ in bytes from the untagged one of the same name, so the
        // checksum below would notice if one file had replaced the other.
        QVERIFY(LocalFolderFiles::tagged(plainMp3, cutDir, "same.mp3", Tag{"A", "Cut", "", ""}));
        QVERIFY(LocalFolderFiles::copy(plainMp3, continuousDir, "same.mp3"));
        const QString chosen = QDir(chooseCutSong ? cutDir : continuousDir).filePath("same.mp3");
        const QString other = QDir(chooseCutSong ? continuousDir : cutDir).filePath("same.mp3");
        const QByteArray otherSum = LocalFolderFiles::checksum(other);

        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        const QString uid = (chooseCutSong ? "individual" : "continual") + QStringLiteral("/same.mp3");
        const auto& items = viewer.MixedFilesList()->ItemList();
        // Looks the entry up by uid, because both entries share a file name and their row order
        // depends on file times.
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const auto& i) { return i->file->fileUID == uid; });
        QVERIFY(it != items.end());

        // The answer is an index into the buttons "Cancel,Delete", so 1 confirms. It must be
        // queued before DeleteItem() runs, as the dialog is answered during that call.
        dialogs.buttonAnswers << 1;
        QCoro::waitFor(viewer.DeleteItem(*it));
        const QString title = chooseCutSong ? "Delete cut song" : "Delete recorded stream";
        // The question names the file without its extension, not the display name: the tagged cut
        // song would be listed as "A - Cut" but is asked about as 'same'.
        QCOMPARE(dialogs.calls, QStringList({"ShowMessage " + title + " | Delete 'same'? | Cancel,Delete"}));
        QVERIFY(!QFile::exists(chosen));
        QCOMPARE(LocalFolderFiles::checksum(other), otherSum);
        // The test does not refresh again, so the deletion itself must have updated the list.
        QCOMPARE(uidsOf(*viewer.MixedFilesList()),
                 QStringList({(chooseCutSong ? "continual" : "individual") + QStringLiteral("/same.mp3")}));
    }

    void refusalDeletesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Cancel keeps the file") << 0;
        QTest::newRow("a dismissed dialog keeps the file") << -1;
    }
    // Index 0 is Cancel and -1 stands for no button; both must leave the file's bytes and the list
    // as they were.
    void refusalDeletesNothing()
    {
        QFETCH(int, answer);
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "keep.mp3"));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        const QByteArray sum = LocalFolderFiles::checksum(QDir(cutDir).filePath("keep.mp3"));
        QSignalSpy listNotice(&viewer, &RecordedStreamsViewer::mixedFilesListChanged);
        dialogs.buttonAnswers << answer;
        QCoro::waitFor(viewer.DeleteItem(viewer.MixedFilesList()->ItemList().front()));
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(LocalFolderFiles::checksum(QDir(cutDir).filePath("keep.mp3")), sum);
        // A refresh announces itself even when nothing changed, so zero notices shows that a
        // refusal does not start one.
        QCOMPARE(listNotice.size(), 0);
        QCOMPARE(viewer.MixedFilesList()->rowCount(), 1);
    }

    // Removes the file behind the viewer's back, leaving a stale entry. No answer is queued
    // because the deletion question should not come up; the user gets a notice instead, and the
    // stale row disappears.
    void deletingAFileThatIsGoneSaysSoAndRefreshes()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, continuousDir, "gone.mp3"));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QVERIFY(QFile::remove(QDir(continuousDir).filePath("gone.mp3")));
        QCoro::waitFor(viewer.DeleteItem(viewer.MixedFilesList()->ItemList().front()));
        QCOMPARE(dialogs.calls, QStringList({"ShowMessage Delete file | There is no selected files in the list | Ok"}));
        QCOMPARE(viewer.MixedFilesList()->rowCount(), 0);
    }

    // An entry's name never leads outside its folder.
    void deleteLooksOnlyInTheEntrysFolder()
    {
        QVERIFY(LocalFolderFiles::copy(plainMp3, continuousDir, "song.mp3"));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        // Built by hand, since a folder scan would not yield such a name. Seen from the cut
        // folder, "../continuous/song.mp3" points at a file that does exist, so a plain path join
        // would find it.
        auto forged = std::make_shared<Corvane::Types::Local::BroadcastLocalListItem>();
        forged->file->placeType = QStringLiteral("individual");
        forged->file->fullName = QStringLiteral("../continuous/song.mp3");
        // Queued although no question is expected: if one were asked, it would be confirmed, the
        // file would go and the check below would fail.
        dialogs.buttonAnswers << 1;
        QCoro::waitFor(viewer.DeleteItem(forged));
        QVERIFY(QFile::exists(QDir(continuousDir).filePath("song.mp3")));
        QCOMPARE(dialogs.calls, QStringList({"ShowMessage Delete file | There is no selected files in the list | Ok"}));
    }

    // With no dialog service nobody can confirm, and that must count as a refusal.
    void deleteWithoutDialogsKeepsTheFile()
    {
        MessageShower::SetDialogService(nullptr);
        QVERIFY(LocalFolderFiles::copy(plainMp3, cutDir, "keep.mp3"));
        RecordedStreamsViewer viewer;
        QCoro::waitFor(viewer.RefreshRecordedList());
        QCoro::waitFor(viewer.DeleteItem(viewer.MixedFilesList()->ItemList().front()));
        // Restored before the final checks, because a failing QVERIFY leaves the function at once
        // and init() does not register the service again.
        MessageShower::SetDialogService(&dialogs);
        QVERIFY(QFile::exists(QDir(cutDir).filePath("keep.mp3")));
        QCOMPARE(viewer.MixedFilesList()->rowCount(), 1);
    }

private:
    // Holds the generated recordings and lives as long as the test object; the three source paths
    // below point into it.
    QTemporaryDir sources;
    // Optional so that init() can replace the directory for each test. cutDir and continuousDir
    // point into it and go stale with it.
    std::optional<QTemporaryDir> folders;
    QString plainMp3;
    QString plainAac;
    QString longMp3;
    QString cutDir;
    QString continuousDir;
    // Registered by address with MessageShower. It records each call as text and takes its replies
    // from buttonAnswers.
    Corvane::Tests::ScriptedDialogService dialogs;
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file; it
// carries the meta-object code through which QtTest finds the slots.
CORVANE_TEST_MAIN(TestRecordedStreamsViewer)
#include "tst_RecordedStreamsViewer.moc"
