/*
 * Writes recognisable blocks through a StreamRingRecorder and compares the ring file and the
 * continuous files byte by byte with what was fed. A Recorder bundles the recorder with its stream
 * box and collects the names of closed files and the failures it reports. Tests first switch to
 * idling, which opens the ring, then to continuous recording, which opens a file under a temporary
 * name; leaving that mode or stopping closes it and gives it its final name. Disk errors come from
 * a lowered file size limit or a folder moved away, and file times from a fixed clock. All tests
 * share the temporary home, so the recordings are removed before each one.
 */
#include "common/files/FolderWorker.h"
#include "common/files/TemporaryRecording.h"
#include "controller/streaming/StreamRingRecorder.h"
#include "platform/async/ResumeScope.h"
#include "platform/core/Clock.h"
#include "platform/tags/Id3File.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWaitCondition>

#include <csignal>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>

using Corvane::Common::FolderWorker;
using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::Streaming::StreamInfoBox;
using Corvane::Controller::Streaming::StreamObjects;
using Corvane::Controller::Streaming::StreamRingRecorder;
using Corvane::Platform::Clock;
using Corvane::Platform::FixedClock;
using Corvane::Tests::HttpTestServer;

// Runs before main, so the folders asked for later lie in the temporary home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Length of one block; the tests feed whole blocks of this size and compute their expected
// positions from it.
constexpr int kMetaInt = 100;
// 5 bytes a second and one minute: a ring of three blocks; a 60-second hour of three blocks.
constexpr int kBitRate = 40;

// Asks for the folder of continuous recordings under the current settings; recorders built with a
// folder of their own do not write there.
QString continualFolder()
{
    return FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"));
}

// Block n: every byte tells its block and place, so a misplaced block shows.
QByteArray block(int n)
{
    // Block 1 begins with 31 and block 7 with 217. As 31 is odd, the first byte differs between
    // any two blocks numbered 0 to 255, so a block can be recognised by its content.
    QByteArray bytes(kMetaInt, '\0');
    for (int i = 0; i < kMetaInt; ++i)
        bytes[i] = char((n * 31 + i) & 0xFF);
    return bytes;
}

// An unreadable file gives an empty array, which differs from the blocks it is compared with.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes after a leading ID3v2 tag.
QByteArray audioOf(const QByteArray& file)
{
    // Returned whole when there is no tag, so .aac recordings can be passed too.
    if (!file.startsWith("ID3") || file.size() < 10)
        return file;
    const auto b = [&](int i) { return qint64(quint8(file[i])); };
    // Ten header bytes and a size with seven bits a byte: 0, 0, 1, 0 is 128, so the audio begins
    // at byte 138.
    const qint64 tagSize = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    return file.mid(tagSize);
}

// Built ready to use but with no file open yet. The default bit rate gives rings and continuous
// files of three blocks each; a folder that is passed takes the place of both default folders.
struct Recorder {
    // folder: where the ring and the recordings go; null: the settings' folders.
    explicit Recorder(QString extension = QStringLiteral(".aac"), QString station = QStringLiteral("Station"),
                      QString cover = QString(), int bitRate = kBitRate, QString folder = QString())
        : box(std::make_shared<StreamInfoBox>(QStringLiteral("session"), QStringLiteral("server"),
                                              QStringLiteral("stream"),
                                              QUuid::createUuid().toString(QUuid::WithoutBraces), extension, kMetaInt,
                                              bitRate, 1, station, cover, 60, folder)),
          objects(std::make_shared<StreamObjects>()),
          ring(StreamRingRecorder::create(box, objects, std::make_shared<std::mutex>()))
    {
        // Files may be named on a pool thread, so the list is guarded and a thread waiting in
        // waitForClosed is woken.
        token = ring->OnContinuousFileClosed.add([this](const QString& path) {
            QMutexLocker lock(&mutex);
            closed.append(path);
            changed.wakeAll();
        });
        failedToken = ring->OnRecordingFailed.add([this](const QString& why) {
            QMutexLocker lock(&mutex);
            failures.append(why);
        });
    }
    // Both handlers capture this, so they are removed before the lists and the mutex are
    // destroyed.
    ~Recorder()
    {
        ring->OnContinuousFileClosed.remove(token);
        ring->OnRecordingFailed.remove(failedToken);
    }

    // A copy made under the lock, so the test can go through it while more files are being named.
    QStringList closedFiles()
    {
        QMutexLocker lock(&mutex);
        return closed;
    }
    QStringList failed()
    {
        QMutexLocker lock(&mutex);
        return failures;
    }
    // Waits for count named files on a thread that has no event loop to spin.
    bool waitForClosed(qsizetype count)
    {
        QMutexLocker lock(&mutex);
        // One deadline for the whole wait: being woken for a first file does not start the ten
        // seconds anew. The loop checks the size again after each wake, as a wake alone does not
        // mean that enough files are there.
        const QDeadlineTimer deadline(10000);
        while (closed.size() < count)
            if (!changed.wait(&mutex, deadline))
                return false;
        return true;
    }

    std::shared_ptr<StreamInfoBox> box;
    std::shared_ptr<StreamObjects> objects;
    std::shared_ptr<StreamRingRecorder> ring;
    QMutex mutex;
    QWaitCondition changed;
    QStringList closed;
    QStringList failures;
    unsigned long long token = 0;
    unsigned long long failedToken = 0;
};

// While it lives, the process may write files up to limit bytes; a larger write fails with
// EFBIG (SIGXFSZ is ignored), as on a full disk, after the bytes that fit.
class FileSizeLimit {
public:
    // Lowers the soft limit and keeps the hard one, since an unprivileged process may raise the
    // soft limit up to the hard limit again.
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        const struct rlimit lowered = {limit, m_old.rlim_max};
        // A constructor cannot use the test macros usefully, so the result is kept for the test to
        // check with isSet.
        m_set = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Puts the old limit back when the scope ends, also when a check leaves the test early.
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    // Not copyable: the copy that dies first would lift the limit under the other.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    struct rlimit m_old = {};
    bool m_set = false;
};

// Lists files still under the temporary prefix, hidden ones included, so that a leftover is found
// however it is stored.
QStringList unfinishedIn(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(Corvane::Common::TemporaryRecording::prefix()))
            names.append(name);
    return names;
}

// Works on a list taken beforehand, so removing files does not disturb the loop.
void removeRecordings()
{
    QDir folder(continualFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// File names have the local time in a fixed format. The expected text is made the same way, so the
// tests pass in any time zone; in UTC, 9:05:04 on 7 March 2026 is 07_03_2026_09-05-04.
QString timeText(const Clock& clock)
{
    return QLocale::c().toString(clock.utcNow().toLocalTime(), u"dd_MM_yyyy_HH-mm-ss");
}

} // namespace

class TestStreamRingRecorder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // SIGXFSZ would end the test process by default; ignored, the write that passes the limit
    // returns an error.
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }
    void init() { removeRecordings(); }
    // Runs after a failed test as well, so a fixed clock set by one test does not stay for the
    // next.
    void cleanup() { Clock::setCurrent(nullptr); }

    // For n blocks in a ring of three the counter is (n - 1) / 3 and the step (n - 1) % 3 + 1: 20
    // blocks give 6 and 2. The last three blocks are held, positions 1700 to 2000. A full ring
    // wraps with the next block, not with the one that fills it.
    void ringOffsetsAndPositions_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("minPosition");
        QTest::addColumn<qint64>("maxPosition");
        QTest::newRow("first") << 1 << 0 << 1 << qint64(0) << qint64(100);
        QTest::newRow("full, not wrapped") << 3 << 0 << 3 << qint64(0) << qint64(300);
        QTest::newRow("first wrap") << 4 << 1 << 1 << qint64(100) << qint64(400);
        QTest::newRow("end of second cycle") << 6 << 1 << 3 << qint64(300) << qint64(600);
        QTest::newRow("second wrap") << 7 << 2 << 1 << qint64(400) << qint64(700);
        QTest::newRow("many cycles") << 20 << 6 << 2 << qint64(1700) << qint64(2000);
    }

    void ringOffsetsAndPositions()
    {
        QFETCH(int, blocks);
        Recorder recorder;
        // The first switch to idling opens the ring file; the recorder has no place for blocks
        // before it.
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCOMPARE(recorder.ring->RecordType(), ShadowRecorderState::IDLINGRECORDING);
        // The whole stream is kept, so that a position can be looked up in it directly even after
        // the ring has wrapped.
        QByteArray source;
        for (int n = 0; n < blocks; ++n) {
            recorder.ring->RecordBytes(block(n));
            source += block(n);
        }
        const auto& ring = recorder.box->RingParameters();
        QTEST(ring.RingCounter(), "counter");
        QTEST(ring.RingMetaintStep(), "step");
        QTEST(ring.CurrentMinPosition(), "minPosition");
        QTEST(ring.CurrentMaxPosition(), "maxPosition");

        // Every held position p lies at p mod ring length and holds the stream's byte p.
        const QByteArray file = readFile(recorder.ring->RingFilePath());
        // The file grows up to the ring's 300 bytes and is then overwritten in place.
        QCOMPARE(file.size(), qMin<qsizetype>(source.size(), ring.RingLengthInByteCount()));
        // After 20 blocks position 1700 is looked for at 1700 % 300 = 200, the third place of the
        // ring, and has to be the first byte of block 17.
        for (qint64 p = ring.CurrentMinPosition(); p < ring.CurrentMaxPosition(); ++p)
            QCOMPARE(file.at(p % ring.RingLengthInByteCount()), source.at(p));
        // The song cutter sees the same through the shared lock.
        const QByteArray seen = recorder.ring->WithRing([](QFile* handle, const auto&) {
            handle->seek(0);
            return handle->readAll();
        });
        QCOMPARE(seen, file);

        // The path is kept before the stop, after which the file must be gone.
        const QString path = recorder.ring->RingFilePath();
        QCoro::waitFor(recorder.ring->StopRingRecorder());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(recorder.ring->RecordType(), ShadowRecorderState::STOPPED);
    }

    void zeroStateRestartsTheRing()
    {
        Recorder recorder;
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        recorder.ring->RecordBytes(block(0));
        recorder.ring->RecordBytes(block(1));
        // Resets the positions, so the next block is written at offset 0 over block 0.
        recorder.ring->SetIdlingStreamToZeroState();
        recorder.ring->RecordBytes(block(7));
        const auto& ring = recorder.box->RingParameters();
        QCOMPARE(ring.RingMetaintStep(), 1);
        QCOMPARE(ring.RingCounter(), 0);
        QCOMPARE(ring.CurrentMinPosition(), qint64(0));
        QCOMPARE(ring.CurrentMaxPosition(), qint64(100));
        // Only the first block is compared: what lies behind it is outside the positions now held.
        QCOMPARE(readFile(recorder.ring->RingFilePath()).left(kMetaInt), block(7));
        QCoro::waitFor(recorder.ring->StopRingRecorder());
    }

    // No frame in the first block and no icy-br: nothing to size a ring with.
    void byteRateZeroOpensNoRing()
    {
        Recorder recorder(QStringLiteral(".mp3"), QStringLiteral("Station"), QString(), 0);
        // With a byte rate of 0 the ring has no length.
        QVERIFY(!recorder.box->RingParameters().IsUsable());
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        // The switch is not taken over: the recorder stays stopped and has no file path.
        QCOMPARE(recorder.ring->RecordType(), ShadowRecorderState::STOPPED);
        QVERIFY(recorder.ring->RingFilePath().isEmpty());
        // A block given to a recorder without a ring is dropped and moves no position. The
        // recorder still says it is ready, so its caller need not hold blocks back.
        recorder.ring->RecordBytes(block(0));
        QCOMPARE(recorder.box->RingParameters().CurrentMaxPosition(), qint64(0));
        QVERIFY(recorder.ring->IsReady());
        QCoro::waitFor(recorder.ring->StopRingRecorder());
    }

    void continuousStartStopStartGivesTwoFiles()
    {
        Recorder recorder(QStringLiteral(".mp3"));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        recorder.ring->RecordBytes(block(0));
        recorder.ring->RecordBytes(block(1));
        // While written: the temporary name, no extension.
        const QStringList writing = QDir(continualFolder()).entryList(QDir::Files);
        QCOMPARE(writing.size(), 1);
        // The prefix marks the file as unfinished and the station name follows it; the extension
        // comes with the final name.
        QVERIFY(writing.first().startsWith(QStringLiteral("~aWRsaW5n-Station_")));
        QVERIFY(!writing.first().endsWith(QStringLiteral(".mp3")));

        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        // Fed between the two recordings, so it may be in neither file.
        recorder.ring->RecordBytes(block(2));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        recorder.ring->RecordBytes(block(3));
        // Stopping closes the second file just as leaving the mode closed the first.
        QCoro::waitFor(recorder.ring->StopRingRecorder());

        const QStringList files = recorder.closedFiles();
        QCOMPARE(files.size(), 2);
        // The order is certain here: the first file was named before the switch back to idling
        // returned.
        const QByteArray first = readFile(files.at(0));
        const QByteArray second = readFile(files.at(1));
        QVERIFY(first.startsWith("ID3"));
        QVERIFY(second.startsWith("ID3"));
        QCOMPARE(audioOf(first), block(0) + block(1));
        QCOMPARE(audioOf(second), block(3));
        const auto tag = Corvane::Platform::Id3File::read(files.at(0));
        QVERIFY(tag && tag->hasId3v2);
        // The title in the tag is the final file name without its extension, and the first comment
        // is the station.
        QCOMPARE(tag->id3v2.title + QStringLiteral(".mp3"), QFileInfo(files.at(0)).fileName());
        QCOMPARE(tag->id3v2.comments.value(0), QStringLiteral("Station"));
        // Nothing left under a temporary name, the ring file gone too.
        QCOMPARE(QDir(continualFolder()).entryList(QDir::Files).size(), 2);
        for (const QString& name : QDir(continualFolder()).entryList(QDir::Files))
            QVERIFY2(!name.startsWith(u'~'), qPrintable(name));
    }

    void finalNames_data()
    {
        // %1 stands for the recording's time and is filled in by the test.
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("expected");
        const QString none;
        QTest::newRow("dot in the name") << "Jazz 24.7"
                                         << ".mp3" << none << "Jazz 24.7_%1.mp3";
        // Characters that cannot be in a file name are dropped, not replaced: "A/B" becomes "AB".
        QTest::newRow("slash") << "A/B"
                               << ".mp3" << none << "AB_%1.mp3";
        QTest::newRow("nine forbidden") << "a\\b/c:d*e?f\"g<h>i|j"
                                        << ".aac" << none << "abcdefghij_%1.aac";
        QTest::newRow("non-ASCII") << QStringLiteral("Caf\u00e9 \u00d61 \u2013 Klassik") << ".mp3" << none
                                   << QStringLiteral("Caf\u00e9 \u00d61 \u2013 Klassik_%1.mp3");
        // An extension within the station name stays; one more is put at the very end.
        QTest::newRow("extension inside") << "My.aac Radio"
                                          << ".aac" << none << "My.aac Radio_%1.aac";
        // A taken name gets " (2)" before the extension.
        QTest::newRow("final name taken") << "Radio"
                                          << ".mp3"
                                          << "Radio_%1.mp3"
                                          << "Radio_%1 (2).mp3";
        QTest::newRow("named like a temporary file: the final name never starts with the prefix")
            << "~aWRsaW5n-Evil"
            << ".mp3" << none << "Evil_%1.mp3";
        // The prefix has to be stripped again and again: taking it off once would leave a name
        // that still looks unfinished.
        QTest::newRow("the prefix twice") << "~aWRsaW5n-~aWRsaW5n-Evil"
                                          << ".aac" << none << "Evil_%1.aac";
    }

    void finalNames()
    {
        QFETCH(QString, station);
        QFETCH(QString, extension);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        // With the time fixed, the test knows the final name beforehand and can create a file that
        // already has it.
        FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4), Qt::UTC));
        Clock::setCurrent(&clock);
        const QString time = timeText(clock);
        // Made before the recorder starts, with content of its own, so that an overwrite would be
        // noticed at the end.
        if (!existing.isEmpty()) {
            QFile taken(QDir(continualFolder()).filePath(existing.arg(time)));
            QVERIFY(taken.open(QIODevice::WriteOnly));
            taken.write("old");
        }
        Recorder recorder(extension, station);
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        recorder.ring->RecordBytes(block(0));
        // Leaving the mode gives the file its final name; the wait covers that, so the list can be
        // read at once.
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCOMPARE(recorder.closedFiles().size(), 1);
        QCOMPARE(QFileInfo(recorder.closedFiles().first()).fileName(), expected.arg(time));
        QCOMPARE(audioOf(readFile(recorder.closedFiles().first())), block(0));
        if (!existing.isEmpty())
            QCOMPARE(readFile(QDir(continualFolder()).filePath(existing.arg(time))), QByteArray("old"));
        QCoro::waitFor(recorder.ring->StopRingRecorder());
    }

    // A short hour of three blocks: every block lands in exactly one file, in order, and the
    // cover is fetched once for the whole recording.
    void hourlyFilesKeepEveryByte()
    {
        HttpTestServer covers;
        QVERIFY(covers.start());
        Corvane::Tests::HttpTestRoute png;
        // The eight signature bytes of a PNG followed by filler. The length is given explicitly,
        // so exactly these eight bytes are taken.
        png.body = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'p');
        png.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
        covers.setRoute(QStringLiteral("/cover.png"), png);

        Recorder recorder(QStringLiteral(".mp3"), QStringLiteral("Hourly"), covers.url(QStringLiteral("/cover.png")));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        QByteArray source;
        // Ten blocks at three to a file make files of 3, 3, 3 and 1.
        for (int n = 0; n < 10; ++n) {
            recorder.ring->RecordBytes(block(n));
            source += block(n);
        }
        // The stop waits for the hours before it: all four are named when it returns.
        QCoro::waitFor(recorder.ring->StopRingRecorder());
        QCOMPARE(recorder.closedFiles().size(), 4);

        // Files are named on the pool, so their names do not tell their order; their first
        // block does.
        QMap<int, QByteArray> byFirstBlock;
        for (const QString& path : recorder.closedFiles()) {
            const QByteArray audio = audioOf(readFile(path));
            int first = -1;
            // Finds the block the file begins with; -1 means that its start is no block of the
            // stream.
            for (int n = 0; n < 10 && first < 0; ++n)
                first = audio.startsWith(block(n)) ? n : -1;
            QVERIFY2(first >= 0, qPrintable(path));
            // The file that begins with block 9 has that block alone, the others have three.
            QCOMPARE(audio.size(), qsizetype(first == 9 ? 1 : 3) * kMetaInt);
            byFirstBlock.insert(first, audio);
            const auto tag = Corvane::Platform::Id3File::read(path);
            QVERIFY(tag && tag->hasId3v2);
            QCOMPARE(tag->id3v2.pictures.size(), 1);
            // True exactly when the file name begins with the title. Files closed within one
            // second may get a number such as " (2)" after it, so the names are not compared in
            // full.
            QCOMPARE(tag->id3v2.title + QFileInfo(path).fileName().mid(tag->id3v2.title.size()),
                     QFileInfo(path).fileName());
        }
        // The map is sorted by first block, so joining its values gives the order of the stream.
        // The keys show that no file starts at a wrong place, the joined bytes that nothing is
        // lost or doubled.
        QCOMPARE(byFirstBlock.keys(), (QList<int>{0, 3, 6, 9}));
        QByteArray joined;
        for (const QByteArray& audio : byFirstBlock)
            joined += audio;
        QCOMPARE(joined, source);
        // Four files with a picture each, but one request: later files reuse the cover already
        // fetched.
        QCOMPARE(covers.requests().size(), 1);
    }

    // Blocks come from the stream's pump, whose turn goes on from block to block: each hour is
    // named when the next one begins, not only at the stop.
    void closedHoursAreNamedWhileTheReadingGoesOn()
    {
        Recorder recorder;
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        // Filled in by the pump thread and read after join, which makes the values visible here.
        // The checks stay outside the thread, as a failing test macro would return from the lambda
        // alone.
        bool named = false;
        QStringList unfinished;
        std::thread pump([&] {
            // The loop and the wait share one scope, so naming that was put off until the scope
            // ends would let the wait run into its timeout.
            Corvane::Platform::ResumeScope::run([&] {
                // Blocks 0 to 2 and 3 to 5 fill two files; block 6 opens the third, so two names
                // are expected before the stop.
                for (int n = 0; n < 7; ++n)
                    recorder.ring->RecordBytes(block(n));
                named = recorder.waitForClosed(2);
                // Looked at after both names have come and before the stop, while the third file
                // is still being written.
                unfinished = unfinishedIn(continualFolder());
            });
        });
        pump.join();
        QVERIFY2(named, qPrintable(QDir(continualFolder()).entryList(QDir::Files).join(u'\n')));
        // Only the third hour, still being written, has its temporary name.
        QCOMPARE(unfinished.size(), 1);
        for (const QString& path : recorder.closedFiles())
            QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("Station_")) && QFile::exists(path),
                     qPrintable(path));
        QCoro::waitFor(recorder.ring->StopRingRecorder());
        // The stop names the third file with its single block.
        QCOMPARE(recorder.closedFiles().size(), 3);
        QVERIFY(unfinishedIn(continualFolder()).isEmpty());
    }

    void aFailedWriteIsTheRecordersFailure_data()
    {
        // The text is the beginning of the failure message; it tells which of the two files could
        // not be written.
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("failure");
        QTest::newRow("continuous file full: it keeps its whole blocks, is named and ends")
            << true << "Continuous write failed: ";
        QTest::newRow("ring file full") << false << "Ring write failed: ";
    }

    void aFailedWriteIsTheRecordersFailure()
    {
        QFETCH(bool, continuous);
        QFETCH(QString, failure);
        Recorder recorder(QStringLiteral(".mp3"));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        // The size of the tag that the continuous file has before its first block. It is 0 for the
        // ring, which holds audio alone.
        qint64 start = 0;
        if (continuous) {
            QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
            const QStringList unfinished = unfinishedIn(continualFolder());
            QCOMPARE(unfinished.size(), 1);
            start = QFileInfo(QDir(continualFolder()).filePath(unfinished.first())).size();
        }
        // The file that fills up takes two blocks and half of the third; the ring (three blocks)
        // fits when the continuous file is the one.
        const qint64 limit = start + 2 * kMetaInt + kMetaInt / 2;
        // The ring grows to 300 bytes under the same limit. In the continuous case the limit has
        // to be above that, which needs a tag of more than 50 bytes, or the ring would fail as
        // well.
        QVERIFY(!continuous || limit > 3 * kMetaInt);
        {
            // A scope of its own, so the limit is lifted before the results are read and the next
            // files opened.
            FileSizeLimit full{rlim_t(limit)};
            QVERIFY(full.isSet());
            // The third block fails; the two after it show that the failure is not reported again.
            for (int n = 0; n < 5; ++n)
                recorder.ring->RecordBytes(block(n));
        }
        QVERIFY2(recorder.ring->Failure().startsWith(failure), qPrintable(recorder.ring->Failure()));
        // Once, not once a block.
        QCOMPARE(recorder.failed().size(), 1);
        QCOMPARE(recorder.failed().first(), recorder.ring->Failure());
        if (continuous) {
            // Naming after a failed write is not awaited by RecordBytes, so the test gives it
            // time.
            QTRY_COMPARE(recorder.closedFiles().size(), 1);
            // No piece of the third block, and nothing after it.
            QCOMPARE(audioOf(readFile(recorder.closedFiles().first())), block(0) + block(1));
            // Counts audio in whole blocks: neither the tag nor the 50 bytes of the third block
            // are in it.
            QCOMPARE(recorder.ring->ContinuousBytesWritten(), qint64(2 * kMetaInt));
            QVERIFY(unfinishedIn(continualFolder()).isEmpty());
        }
        // A new mode is a new attempt.
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        // Asking for a mode clears the old failure, so what Failure() says belongs to the latest
        // attempt.
        QVERIFY(recorder.ring->Failure().isEmpty());
        QCoro::waitFor(recorder.ring->StopRingRecorder());
        // The file was closed when its write failed; the stop must not name it a second time.
        QCOMPARE(recorder.closedFiles().size(), continuous ? 1 : 0);
    }

    // The folder goes away under the recording (a removed stick, say): the hour that was being
    // written keeps its blocks, and the next one, which cannot be made, is the failure.
    void nextHourThatCannotBeOpenedIsTheRecordersFailure()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString folder = base.filePath(QStringLiteral("recordings"));
        const QString moved = base.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().mkpath(folder));
        // A folder of its own, so it can be moved without touching the shared one; the ring goes
        // there too. With .aac there is no tag, and the file can be compared whole.
        Recorder recorder(QStringLiteral(".aac"), QStringLiteral("Station"), QString(), kBitRate, folder);
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        for (int n = 0; n < 3; ++n)
            recorder.ring->RecordBytes(block(n));
        // On Linux the open files move along and stay writable, while a new file under the old
        // path cannot be opened.
        QVERIFY(QDir().rename(folder, moved));
        // The first hour is full: these blocks' steps would open the next one.
        recorder.ring->RecordBytes(block(3));
        // Another block after the failed open: the failure must still be reported just once.
        recorder.ring->RecordBytes(block(4));
        QVERIFY2(recorder.ring->Failure().startsWith(QStringLiteral("Next hour's file not opened: ")),
                 qPrintable(recorder.ring->Failure()));
        QCOMPARE(recorder.failed().size(), 1);
        QCoro::waitFor(recorder.ring->StopRingRecorder());
        // The files kept their temporary names, since after the move there is nothing to rename at
        // the path the recorder knows.
        const QStringList left = unfinishedIn(moved);
        // The first hour, and the ring, which is not the recording.
        QCOMPARE(left.size(), 2);
        for (const QString& name : left) {
            // The ring's name has the same prefix, so it is told apart by isRingFile.
            if (!Corvane::Common::TemporaryRecording::isRingFile(name))
                QCOMPARE(readFile(QDir(moved).filePath(name)), block(0) + block(1) + block(2));
        }
        // The recorder must not create the missing folder again and go on recording there.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Recordings of one station begun in the same second into one folder (two processes, say):
    // each writes a file of its own under a name of its own, and no final name is replaced.
    void recordingsOfOneStationAtOnceKeepTheirOwnFiles()
    {
        // One fixed second for all recorders and rounds, so each recording asks for the same name.
        FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4), Qt::UTC));
        Clock::setCurrent(&clock);
        constexpr int kRecorders = 8;
        constexpr int kRounds = 10;
        // Held by pointer, because a Recorder cannot be moved: it has a mutex, and its handlers
        // hold its address.
        std::vector<std::unique_ptr<Recorder>> recorders;
        for (int i = 0; i < kRecorders; ++i) {
            recorders.push_back(std::make_unique<Recorder>(QStringLiteral(".aac"), QStringLiteral("Twin")));
            // The rings are opened one after the other beforehand, so the threads compete for the
            // continuous files alone.
            QCoro::waitFor(recorders.back()->ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        }
        for (int round = 0; round < kRounds; ++round) {
            // A latch serves once, so each round has a new one. It lives until the threads are
            // joined and lets all eight go together.
            std::latch together(kRecorders);
            std::vector<std::thread> starts;
            for (int i = 0; i < kRecorders; ++i) {
                // The index is copied, as the loop variable changes while the threads run.
                starts.emplace_back([&, i] {
                    Recorder& recorder = *recorders[std::size_t(i)];
                    together.arrive_and_wait();
                    QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
                    // Numbers run from 0 to 79, so each block differs from the others: recorder 3
                    // in round 2 writes block 19.
                    recorder.ring->RecordBytes(block(round * kRecorders + i));
                });
            }
            for (std::thread& start : starts)
                start.join();
            // Closes the files of this round, so each recorder's list grows by one a round and
            // closed.at(round) below is the file of that round.
            for (const auto& recorder : recorders)
                QCoro::waitFor(recorder->ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        }
        QSet<QString> paths;
        for (int i = 0; i < kRecorders; ++i) {
            const QStringList closed = recorders[std::size_t(i)]->closedFiles();
            QCOMPARE(closed.size(), kRounds);
            for (int round = 0; round < kRounds; ++round) {
                // Shows that no other recorder wrote into the file or replaced it later.
                QCOMPARE(readFile(closed.at(round)), block(round * kRecorders + i));
                paths.insert(closed.at(round));
            }
        }
        QCOMPARE(paths.size(), kRecorders * kRounds);
        // 80 different paths and 80 files: no name was used twice and no temporary file is left
        // over.
        QCOMPARE(QDir(continualFolder()).entryList(QDir::Files).size(), kRecorders * kRounds);
        for (const auto& recorder : recorders)
            QCoro::waitFor(recorder->ring->StopRingRecorder());
    }

    // Stopped before the first block: a tag alone is no recording.
    void aRecordingWithoutAudioLeavesNoFile()
    {
        Recorder recorder(QStringLiteral(".mp3"));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::CONTINUERECORDING_WAIT));
        // The file with its tag exists as soon as the mode begins, before any audio.
        QCOMPARE(unfinishedIn(continualFolder()).size(), 1);
        QCoro::waitFor(recorder.ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        // Goes into the ring alone, as the recording has already ended; it must not bring the file
        // back.
        recorder.ring->RecordBytes(block(0));
        QCoro::waitFor(recorder.ring->StopRingRecorder());
        QVERIFY(recorder.closedFiles().isEmpty());
        // Hidden files are listed too, so neither a temporary nor a final file can be overlooked.
        QCOMPARE(QDir(continualFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

CORVANE_TEST_MAIN(TestStreamRingRecorder)
#include "tst_StreamRingRecorder.moc"
