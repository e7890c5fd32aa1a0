/*
 * Checks how temporary recording files are told apart by name, how a cleaning treats those an
 * earlier run left, and how unfinished files are created and finished under names not yet taken.
 * The tests put real files into the music folders, run the cleaning or one of the naming calls,
 * and compare folder listings and file bytes with what should be there. They share one temporary
 * home for the whole process, and init() empties the music library before each test function and
 * data row. Whether a file counts as abandoned depends on its name, its modification time and
 * whether a writer still holds it, so the helpers set the first two and single tests add the hold.
 */
#include "common/files/FolderWorker.h"
#include "common/files/TemporaryRecording.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Common::FolderWorker;
using Corvane::Common::TemporaryRecording;
using Corvane::Platform::AppFolders;
using Corvane::Tests::AudioFixtures;

// Initialised before main() runs, so the home is already set up when the first test asks
// AppFolders for a path.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString kGuid = QStringLiteral("3f2b8c1e-9d4a-4e7b-8a6c-1b2d3e4f5a6b");
// Must stay below kGuid: objects at namespace scope are initialised in the order they are defined
// within a file, and this one copies the text of the other.
const QString kRing = QStringLiteral("~aWRsaW5n-") + kGuid;

// Files left by an earlier run: written before this process started.
void leftFromEarlierRun(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // WriteOnly empties a file that already exists. A failed QVERIFY here returns from the helper
    // alone; the calling test is marked as failed but runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Flushed before the time is set. Data still buffered would be written on closing and move the
    // modification time back to now, making the file look like one of this run.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
}

// A whole ID3 tag followed by the four bytes of an MPEG frame header. The tag header gives its
// body as 0x10, that is 16 bytes, which matches the 16 zeros after it, so the audio begins at
// offset 10 + 16 = 26 and the array is 30 bytes long.
QByteArray id3Start()
{
    // The length 10 is given because the literal holds NUL bytes, at the first of which a plain
    // conversion from a C string would stop.
    return QByteArray("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, '\0') + "\xFF\xFB\x90\x64";
}
// An AAC stream start: seven header bytes and 32 bytes of filler. Its second byte is 0xF1 where
// the MPEG header above has 0xFB; both follow a 0xFF, so a stray pair inside frame data can pass
// for either kind.
QByteArray adtsStart() { return QByteArray("\xFF\xF1\x50\x80\x02\x1F\xFC", 7) + QByteArray(32, '\x21'); }

// Real encoded audio from its first whole frame on, as a recording of a stream holds it after
// the piece of a frame its first block starts with.
QByteArray encodedAudio(bool aac)
{
    // Static, so the folder outlives the call and serves both kinds of audio until the process
    // ends.
    static QTemporaryDir dir;
    const QString path = aac ? AudioFixtures::makeAdts(dir.path(), Corvane::Tests::AacSpec{})
                             : AudioFixtures::makeMp3(dir.path(), Corvane::Tests::Mp3Spec{});
    // An empty path from the fixture gives an empty array, and the row is then left with only the
    // few bytes put in front of it.
    return path.isEmpty() ? QByteArray() : AudioFixtures::readFile(path);
}

// The listing is sorted by name with case counting, and expected lists must follow that order: a
// blank sorts before a dot, so "X (2).mp3" comes before "X.mp3", and names starting with a tilde
// come after those starting with a letter.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

} // namespace

class TestTemporaryRecording : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so no file or setting carries over from
    // the one before.
    void init()
    {
        Corvane::Platform::SettingsContainer::local().clear();
        QDir(AppFolders::musicLibrary()).removeRecursively();
        // Has to follow the removal: the tests open files in these folders without creating the
        // folders first.
        FolderWorker::CheckForFolderExisting();
    }

    void namesAreToldApart_data()
    {
        // The two answers are separate columns because a name may be neither a ring file nor a
        // recording. No row expects both.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<bool>("recording");
        QTest::newRow("ring") << kRing << true << false;
        QTest::newRow("continuous") << "~aWRsaW5n-Radio One_21_12_2026_17-32-00" << false << true;
        // The marker counts only at the very start of a name, and only in its exact case, as the
        // next row shows.
        QTest::newRow("marker inside") << "Song ~aWRsaW5n-" + kGuid << false << false;
        QTest::newRow("marker in capitals") << "~AWRSAW5N-" + kGuid << false << false;
        QTest::newRow("excerpt") << "~bXAz-" + kGuid << false << false;
        QTest::newRow("song") << "Artist-Title.mp3" << false << false;
        // With nothing after the marker the name belongs to neither kind, so a cleaning has no
        // ground to touch it.
        QTest::newRow("prefix alone") << "~aWRsaW5n-" << false << false;
        // Only the marker is case-sensitive; the GUID after it may be in capitals.
        QTest::newRow("ring, GUID in capitals") << "~aWRsaW5n-" + kGuid.toUpper() << true << false;
        QTest::newRow("braced GUID") << "~aWRsaW5n-{" + kGuid + "}" << false << false;
        // Without the dashes the 32 digits are no longer taken for a GUID, so the name is read as
        // a station name and the file as a recording whose audio is to be kept. The next row does
        // the same with the first dash moved one place to the right.
        QTest::newRow("GUID without dashes") << "~aWRsaW5n-" + QString(kGuid).remove('-') << false << true;
        QTest::newRow("dashes out of place") << "~aWRsaW5n-3f2b8c1e9-d4a-4e7b-8a6c-1b2d3e4f5a6b" << false << true;
    }
    void namesAreToldApart()
    {
        QFETCH(QString, name);
        QFETCH(bool, ring);
        QFETCH(bool, recording);
        QCOMPARE(TemporaryRecording::isRingFile(name), ring);
        QCOMPARE(TemporaryRecording::isUnfinishedRecording(name), recording);
    }

    void finalName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "~aWRsaW5n-Radio One_21_12_2026_17-32-00" << id3Start()
                               << "Radio One_21_12_2026_17-32-00.mp3";
        // A dot inside the station name does not start an extension. If it did, everything after
        // "Jazz 24" would be replaced and the date lost.
        QTest::newRow("dotted station") << "~aWRsaW5n-Jazz 24.7_21_12_2026_17-32-00" << id3Start()
                                        << "Jazz 24.7_21_12_2026_17-32-00.mp3";
        QTest::newRow("dotted AAC station")
            << "~aWRsaW5n-Radio 1.FM_21_12_2026_17-32-00" << adtsStart() << "Radio 1.FM_21_12_2026_17-32-00.aac";
        // The extension is appended to the name as it stands, which gives two dots in a row.
        QTest::newRow("dot at the end") << "~aWRsaW5n-Station." << id3Start() << "Station..mp3";
        // The rest of a frame the first block cut: its data may look like a header of the other kind.
        QTest::newRow("AAC cut inside a frame whose data looks like an MPEG header")
            << "~aWRsaW5n-Jazz AAC_21_12_2026_18-00-00" << QByteArray("\x12\x34\xFF\xFB\x90\x64\x00\x00", 8) + encodedAudio(true)
            << "Jazz AAC_21_12_2026_18-00-00.aac";
        // The mirror case: nine leading bytes that begin like an ADTS frame, then genuine MP3
        // frames without a tag to settle the matter.
        QTest::newRow("untagged MP3 cut inside a frame whose data looks like an ADTS header")
            << "~aWRsaW5n-Radio One_21_12_2026_17-32-00"
            << QByteArray("\xFF\xF1\x50\x80\x02\x1F\xFC\x21\x21", 9) + encodedAudio(false)
            << "Radio One_21_12_2026_17-32-00.mp3";
        // Both markers are stripped. Removing just one would leave a finished file whose name
        // still starts with the marker, and the next cleaning would take it for an unfinished
        // recording.
        QTest::newRow("station named like a temporary file: never finished into one")
            << "~aWRsaW5n-~aWRsaW5n-Evil_21_12_2026_17-32-00" << id3Start() << "Evil_21_12_2026_17-32-00.mp3";
    }
    void finalName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = AppFolders::musicLibrary() + u'/' + name;
        // The file must exist with its content, since the extension is chosen from the bytes while
        // the rest of the result comes from the name.
        leftFromEarlierRun(path, content);
        QCOMPARE(TemporaryRecording::finalName(path), expected);
    }

    void ringFilesGoAndInterruptedRecordingsKeepTheirAudio()
    {
        const FolderWorker worker;
        const QString songs = worker.GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
        const QString streams = worker.GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"));
        // Of the files put into this folder only this one, the marker followed by a plain GUID, is
        // expected to go.
        leftFromEarlierRun(songs + u'/' + kRing, QByteArray(4096, '\x55'));
        leftFromEarlierRun(songs + QStringLiteral("/Artist-Title.mp3"), "song");
        leftFromEarlierRun(songs + QStringLiteral("/~bXAz-") + kGuid, "excerpt");
        leftFromEarlierRun(songs + QStringLiteral("/Live ~aWRsaW5n-") + kGuid + QStringLiteral(".mp3"), "kept");
        leftFromEarlierRun(songs + QStringLiteral("/~AWRSAW5N-") + kGuid, "kept");
        // Put into both folders below, to show that a braced GUID is left alone in the one for
        // songs as well as in the one for streams.
        const QString braced = QStringLiteral("~aWRsaW5n-{") + kGuid + u'}';
        leftFromEarlierRun(songs + u'/' + braced, "not ours");
        leftFromEarlierRun(streams + u'/' + braced, "not ours");
        const QByteArray mp3 = id3Start() + QByteArray(2000, '\x11');
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Radio One_21_12_2026_17-32-00"), mp3);
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Jazz AAC_21_12_2026_18-00-00"), adtsStart());
        // The final name is already taken here and for the dotted station below, so the recovered
        // recordings must step aside to " (2)" and leave the earlier files in place.
        leftFromEarlierRun(streams + QStringLiteral("/Radio Two_20_12_2026_10-00-00.mp3"), "earlier");
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Radio Two_20_12_2026_10-00-00"), mp3);
        leftFromEarlierRun(streams + QStringLiteral("/Jazz 24.7_20_12_2026_10-00-00.mp3"), "earlier");
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Jazz 24.7_20_12_2026_10-00-00"), mp3);

        // Stopped before its first block: a tag alone, and an empty file.
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Tag Only_21_12_2026_19-00-00"), id3Start().left(26));
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Empty_21_12_2026_19-00-00"), QByteArray());

        QVERIFY(worker.CleanTemporaryFiles());

        QCOMPARE(filesIn(songs),
                 (QStringList{QStringLiteral("Artist-Title.mp3"), QStringLiteral("Live ~aWRsaW5n-") + kGuid + ".mp3",
                              QStringLiteral("~AWRSAW5N-") + kGuid, braced, QStringLiteral("~bXAz-") + kGuid}));
        QCOMPARE(filesIn(streams),
                 (QStringList{QStringLiteral("Jazz 24.7_20_12_2026_10-00-00 (2).mp3"),
                              QStringLiteral("Jazz 24.7_20_12_2026_10-00-00.mp3"),
                              QStringLiteral("Jazz AAC_21_12_2026_18-00-00.aac"),
                              QStringLiteral("Radio One_21_12_2026_17-32-00.mp3"),
                              QStringLiteral("Radio Two_20_12_2026_10-00-00 (2).mp3"),
                              QStringLiteral("Radio Two_20_12_2026_10-00-00.mp3"), braced}));
        // Recovery may change the name but not the content: all 30 + 2000 bytes, tag included,
        // must read back the same.
        QFile recovered(streams + QStringLiteral("/Radio One_21_12_2026_17-32-00.mp3"));
        QVERIFY(recovered.open(QIODevice::ReadOnly));
        QCOMPARE(recovered.readAll(), mp3);
    }

    // What the shell tool prints after its cleaning: the recordings it finished, no others.
    void cleaningTellsWhatItFinished()
    {
        const QString streams = FolderWorker().GetFolderForRecording(QStringLiteral("radio"),
                                                                     QStringLiteral("continual"));
        const QByteArray mp3 = id3Start() + QByteArray(2000, '\x11');
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Radio One_21_12_2026_17-32-00"), mp3);
        leftFromEarlierRun(streams + QStringLiteral("/Radio One_21_12_2026_17-32-00.mp3"), "earlier");
        // A ring file is removed from the folder for streams too, yet it is not reported, as
        // nothing was finished. The same goes for the recording below that holds a tag alone.
        leftFromEarlierRun(streams + u'/' + kRing, QByteArray(100, '\x55'));
        leftFromEarlierRun(streams + QStringLiteral("/~aWRsaW5n-Tag Only_21_12_2026_19-00-00"), id3Start().left(26));
        QStringList finished;
        QVERIFY(TemporaryRecording::cleanFolder(streams, &finished));
        // The list holds full paths, with the name the file really got: the plain one was taken,
        // so it is the " (2)" name that the caller sees.
        QCOMPARE(finished, QStringList{streams + QStringLiteral("/Radio One_21_12_2026_17-32-00 (2).mp3")});
        QCOMPARE(AudioFixtures::readFile(finished.first()), mp3);
        QCOMPARE(filesIn(streams),
                 (QStringList{QStringLiteral("Radio One_21_12_2026_17-32-00 (2).mp3"),
                              QStringLiteral("Radio One_21_12_2026_17-32-00.mp3")}));
    }

    void namesAreTakenExclusively()
    {
        const QString streams = FolderWorker().GetFolderForRecording(QStringLiteral("radio"),
                                                                     QStringLiteral("continual"));
        const QString first = TemporaryRecording::createUnfinished(streams, QStringLiteral("Twin_1"));
        // A marker already present in the wanted name is not doubled, so this asks for the same
        // file as the call before and gets the number 2.
        const QString second = TemporaryRecording::createUnfinished(streams, QStringLiteral("~aWRsaW5n-Twin_1"));
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("~aWRsaW5n-Twin_1"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("~aWRsaW5n-Twin_1 (2)"));
        // A link left where the next name would be is taken too, never written through.
        QVERIFY(QFile::link(streams + QStringLiteral("/elsewhere"), streams + QStringLiteral("/~aWRsaW5n-Twin_1 (3)")));
        // Number 2 is a file and number 3 the link, so the search goes on to 4.
        const QString third = TemporaryRecording::createUnfinished(streams, QStringLiteral("Twin_1"));
        QCOMPARE(QFileInfo(third).fileName(), QStringLiteral("~aWRsaW5n-Twin_1 (4)"));
        // Opening the link for writing would have created its target, so the missing target shows
        // that the link was not followed.
        QVERIFY(!QFile::exists(streams + QStringLiteral("/elsewhere")));

        {
            // The inner scopes close the files, so their bytes are written out before finish()
            // gives them their final names.
            QFile one(first);
            QVERIFY(one.open(QIODevice::WriteOnly));
            one.write("one");
        }
        {
            QFile two(second);
            QVERIFY(two.open(QIODevice::WriteOnly));
            two.write("two");
        }
        const QString done = TemporaryRecording::finish(first, QStringLiteral("Twin_1"), QStringLiteral(".mp3"));
        // The bare name is passed again, so the " (2)" in the result comes from Twin_1.mp3 having
        // just been taken by the first call. The order of the two calls decides which recording
        // gets the plain name.
        const QString doneToo = TemporaryRecording::finish(second, QStringLiteral("Twin_1"), QStringLiteral(".mp3"));
        QCOMPARE(QFileInfo(done).fileName(), QStringLiteral("Twin_1.mp3"));
        QCOMPARE(QFileInfo(doneToo).fileName(), QStringLiteral("Twin_1 (2).mp3"));
        QCOMPARE(AudioFixtures::readFile(done), QByteArray("one"));
        QCOMPARE(AudioFixtures::readFile(doneToo), QByteArray("two"));
    }

    // Another recorder (the app beside the shell tool, say) is still writing these, however old
    // their last change is.
    void filesARecorderHoldsAreLeftAlone()
    {
        const FolderWorker worker;
        const QString songs = worker.GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
        const QString streams = worker.GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"));
        const QString ring = songs + u'/' + kRing;
        const QString recording = streams + QStringLiteral("/~aWRsaW5n-Radio One_21_12_2026_17-32-00");
        const QByteArray mp3 = id3Start() + QByteArray(2000, '\x11');
        leftFromEarlierRun(ring, QByteArray(4096, '\x55'));
        leftFromEarlierRun(recording, mp3);
        QFile ringWriter(ring);
        QFile recordingWriter(recording);
        // Both modes leave the existing content and the old time as they are; WriteOnly without
        // Append would empty the recording. The files therefore still look an hour old, and only
        // the hold can keep them from the cleaning.
        QVERIFY(ringWriter.open(QIODevice::ReadWrite)
                && recordingWriter.open(QIODevice::WriteOnly | QIODevice::Append));
        // The hold is placed on the open file's descriptor, so it must come after a successful
        // open().
        QVERIFY(TemporaryRecording::holdWhileWritten(ringWriter.handle()));
        QVERIFY(TemporaryRecording::holdWhileWritten(recordingWriter.handle()));
        QVERIFY(worker.CleanTemporaryFiles());
        QVERIFY(QFile::exists(ring));
        QCOMPARE(AudioFixtures::readFile(recording), mp3);
        // Once its writer has closed it, it is what an earlier run left.
        ringWriter.close();
        recordingWriter.close();
        // Both files are written and aged afresh, so the second cleaning meets the same content
        // and age as the first and differs only in that no writer holds them.
        leftFromEarlierRun(recording, mp3);
        leftFromEarlierRun(ring, QByteArray(4096, '\x55'));
        QVERIFY(worker.CleanTemporaryFiles());
        QVERIFY(!QFile::exists(ring));
        QCOMPARE(filesIn(streams), QStringList{QStringLiteral("Radio One_21_12_2026_17-32-00.mp3")});
    }

    void filesOfThisRunAreLeftAlone()
    {
        const QString songs = FolderWorker().GetFolderForRecording(QStringLiteral("radio"),
                                                                   QStringLiteral("individual"));
        // Written without the ageing helper, so it keeps its present modification time.
        QFile ring(songs + u'/' + kRing);
        QVERIFY(ring.open(QIODevice::WriteOnly));
        ring.write("ring of the running recorder");
        // Closed and without a hold before the cleaning, which leaves its recent time as the only
        // thing that tells it from an abandoned ring file.
        ring.close();
        QVERIFY(FolderWorker().CleanTemporaryFiles());
        QVERIFY(QFile::exists(songs + u'/' + kRing));
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc must be included after the class, or
// its meta-object would be missing at link time.
CORVANE_TEST_MAIN(TestTemporaryRecording)
#include "tst_TemporaryRecording.moc"
