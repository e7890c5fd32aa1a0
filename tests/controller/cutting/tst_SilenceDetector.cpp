/*
 * Tests the search for the quietest second of a recording, where a stream can be cut. The lowest
 * tests build PCM byte by byte and check the window borders, the median and the levels; above them
 * come converted files, and at the top real MP3 and AAC excerpts, both from a file and from
 * memory. An empty optional means that no search took place, while a default SilencePoint means
 * that a search found nothing. Several tests also check that no temporary file stays behind.
 */
#include "common/files/TemporaryRecording.h"
#include "controller/cutting/SilenceDetector.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using Corvane::Common::TemporaryRecording;
using Corvane::Controller::Stream::SilenceDetection::SilenceDetector;
using Corvane::Controller::Stream::SilenceDetection::SilencePoint;
using Corvane::Tests::AudioFixtures;

// Lets the test tables hold a SilencePoint, since Qt Test stores column values by their meta-type.
Q_DECLARE_METATYPE(SilencePoint)

namespace {

// Evaluated during static initialisation, so whatever useTemporaryHome() sets up is in place
// before main() runs a test.
static const QString g_home = Corvane::Tests::useTemporaryHome();

constexpr int kSecond = SilenceDetector::byterate;

// 16 kHz mono PCM of length bytes. Every examined sample (every 16th byte) takes
// value(window, ordinal in its window); all bytes in between are loud, so a search that
// reads them finds no silence.
QByteArray pcm(qsizetype length, const std::function<int(int, int)>& value)
{
    QByteArray bytes(length, '\x7F');
    // The condition leaves out a sample whose second byte would lie beyond the end.
    for (qsizetype position = 0; position + 1 < length; position += 16) {
        // Window 0 runs to byte 32000 included, every later one ends on its last byte.
        const int window = position <= kSecond ? 0 : int((position - 16) / kSecond);
        const int ordinal = window == 0 ? int(position / 16) : int((position - qsizetype(kSecond) * window - 16) / 16);
        const auto sample = quint16(qint16(value(window, ordinal)));
        // Samples are little-endian, low byte first. The casts keep the bit pattern of negative
        // values, so -32768 is stored as 0x8000.
        bytes[position] = char(sample & 0xFF);
        bytes[position + 1] = char(sample >> 8);
    }
    return bytes;
}

// Whole windows with one value each, the last value going on; the last window just closed.
QByteArray windows(const QList<int>& medians)
{
    // The two extra bytes hold the last sample of the last window. With two medians the length is
    // 64002, and the sample at 64000 completes window 1.
    return pcm(qsizetype(kSecond) * medians.size() + 2,
               [medians](int window, int) { return medians[qMin(window, int(medians.size()) - 1)]; });
}

SilencePoint point(int seconds, int power, int level)
{
    SilencePoint found;
    found.SecondsToPoint = seconds;
    // The byte position is the start of the chosen second within the PCM, without the file header:
    // second 2 begins at 64000.
    found.BytesToPoint = quint64(seconds) * kSecond;
    found.PoverOfPoint = qint16(power);
    found.SilenceThresholdLevel = level;
    return found;
}

// Points are compared as text, so a failed comparison prints all four values at once.
QString describe(const SilencePoint& p)
{
    return QStringLiteral("second %1, bytes %2, power %3, level %4")
        .arg(p.SecondsToPoint)
        .arg(p.BytesToPoint)
        .arg(p.PoverOfPoint)
        .arg(p.SilenceThresholdLevel);
}

// The tone, silence, tone excerpt as ADTS AAC, made from the same samples as the MP3 one.
QString toneSilenceToneAdts(const QString& dir, double tone, double silence, double toneAfter)
{
    const QString mp3 = AudioFixtures::makeToneSilenceTone(dir, tone, silence, toneAfter);
    if (mp3.isEmpty())
        return {};
    // The fixture returns the path of the MP3. Dropping its four-character extension gives the WAV
    // beside it, which is the input here, so the AAC is not encoded from audio that is already
    // lossy.
    const QString wav = mp3.chopped(4) + QStringLiteral(".wav");
    const QString aac = mp3.chopped(4) + QStringLiteral(".aac");
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // -nostdin keeps ffmpeg from waiting for keys, and -y lets it overwrite a file of the same
    // name, for which it would otherwise ask.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-i"), wav, QStringLiteral("-c:a"), QStringLiteral("aac"),
                  QStringLiteral("-b:a"), QStringLiteral("64k"), QStringLiteral("-f"), QStringLiteral("adts"), aac});
    // A failed start or a timeout ends in the first condition, a crash in the second and an
    // encoding error in the third. Each gives an empty path, which callers check before using it.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg failed:" << ffmpeg.readAll();
        return {};
    }
    return aac;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure too. The file is closed when it goes out of scope, so its
    // bytes are on disk for the code under test.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSilenceDetector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void silenceTracker_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<SilencePoint>("expected");
        const SilencePoint none;
        // Window 0 has the lowest median, 50, but is never chosen, so window 2 with 100 wins.
        QTest::newRow("quietest window wins at level 0") << windows({50, 900, 100, 2000}) << point(2, 100, 0);
        QTest::newRow("earlier of equal medians, level 3") << windows({5000, 3000, 3000, 4000}) << point(1, 3000, 3);
        QTest::newRow("300 is level 1, not 0") << windows({0, 300}) << point(1, 300, 1);
        QTest::newRow("32750 is level 29") << windows({0, 32750}) << point(1, 32750, 29);
        QTest::newRow("32751 never qualifies, window 0 never chosen") << windows({0, 32751}) << none;
        // The positive counterpart of -32768 does not fit in 16 bits. Taken as 32767 it lies above
        // 32750 and does not qualify; left negative it would look like the quietest value of all.
        QTest::newRow("-32768 counts as 32767") << windows({0, -32768}) << none;
        // A window after the first has 2000 samples, and the median is the one at index 1000 after
        // sorting. With 1001 quiet samples that is 100; in the next row 1000 quiet ones are too
        // few and it is 20000.
        QTest::newRow("median is the 1001st of 2000, quiet")
            << pcm(2 * kSecond + 2, [](int w, int i) { return w == 1 && i < 1001 ? 100 : 20000; }) << point(1, 100, 0);
        QTest::newRow("median is the 1001st of 2000, loud")
            << pcm(2 * kSecond + 2, [](int w, int i) { return w == 1 && i < 1000 ? 100 : 20000; })
            << point(1, 20000, 18);
        // The one quiet sample of window 0 sits at byte 32000. Counted in window 1, it would be
        // the 1001st quiet sample there and pull the median from 20000 down to 100.
        QTest::newRow("window 0 ends on byte 32000") << pcm(2 * kSecond + 2, [](int w, int i) {
            return w == 0 ? (i == 2000 ? 100 : 30000) : (i < 1000 ? 100 : 20000);
        }) << point(1, 20000, 18);
        // Exactly 4 seconds end before byte 128000, where the last sample of window 3 would be.
        // That window never closes, so its value 0 is ignored and window 2 wins with 10.
        QTest::newRow("4 s: window 2 is there")
            << pcm(4 * kSecond, [](int w, int) { return w == 2 ? 10 : (w == 3 ? 0 : 32767); }) << point(2, 10, 0);
        QTest::newRow("4 s: no window 3") << pcm(4 * kSecond, [](int w, int) { return w == 3 ? 0 : 32767; }) << none;
        QTest::newRow("two seconds and one sample") << windows({30000, 0}) << point(1, 0, 0);
        // The sample at byte 64000 has lost its second byte, so window 1 stays open and nothing is
        // found. Dropping both bytes, as in the next row, has the same result.
        QTest::newRow("two seconds and one byte: no last sample") << windows({30000, 0}).chopped(1) << none;
        QTest::newRow("two seconds") << windows({30000, 0}).chopped(2) << none;
        QTest::newRow("empty") << QByteArray() << none;
    }
    void silenceTracker()
    {
        QFETCH(QByteArray, data);
        QFETCH(SilencePoint, expected);
        const SilencePoint found = SilenceDetector::SilenceTracker(data);
        QCOMPARE(describe(found), describe(expected));
    }

    // A converted file: a 44-byte header that is not read, then the PCM.
    void convertedFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<SilencePoint>("expected");
        // A file of 1024 bytes is refused without a search. One byte more is searched, but the PCM
        // is too short to close a second window, so the point stays at its defaults.
        QTest::newRow("1024 bytes") << QByteArray(1024, '\0') << false << SilencePoint();
        QTest::newRow("1025 bytes") << QByteArray(1025, '\0') << true << SilencePoint();
        // If the header were read as PCM, the steps of 16 bytes would land on offsets 4, 20 and so
        // on of the real data, which hold loud filler, and second 2 would not be found.
        QTest::newRow("header skipped") << QByteArray(44, '\x7F') + windows({20000, 20000, 100, 20000}) << true
                                        << point(2, 100, 0);
    }
    void convertedFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, searched);
        QFETCH(SilencePoint, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(SilenceDetector::TemporaryFileName());
        QVERIFY(writeFile(path, file));
        const std::optional<SilencePoint> found = SilenceDetector::SearchConvertedFile(path);
        QCOMPARE(found.has_value(), searched);
        if (found)
            QCOMPARE(describe(*found), describe(expected));
        // The search removes the file it was given, whether it was searched or refused, so a
        // caller cannot use it afterwards.
        QVERIFY(!QFile::exists(path));
    }

    // Tone, digital silence, tone: the chosen second lies inside the silence.
    void realExcerpt_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<bool>("adts");
        QTest::addColumn<double>("tone");
        QTest::addColumn<double>("silence");
        QTest::addColumn<double>("toneAfter");
        for (const bool inMemory : {false, true}) {
            const char* path = inMemory ? "memory" : "file";
            QTest::addRow("%s: long silence", path) << inMemory << false << 0.8 << 2.4 << 0.8;
            // The silence runs from 1.7 to 3.0 s, so second 2 is the single whole second inside
            // it. In the row above it runs from 0.8 to 3.2 s and both 1 and 2 are accepted.
            QTest::addRow("%s: silence in the third second", path) << inMemory << false << 1.7 << 1.3 << 1.0;
            QTest::addRow("%s: AAC, silence in the third second", path) << inMemory << true << 1.7 << 1.3 << 1.0;
        }
    }
    void realExcerpt()
    {
        QFETCH(bool, inMemory);
        QFETCH(bool, adts);
        QFETCH(double, tone);
        QFETCH(double, silence);
        QFETCH(double, toneAfter);
        QTemporaryDir fixtures;
        const QString excerpt = adts ? toneSilenceToneAdts(fixtures.path(), tone, silence, toneAfter)
                                     : AudioFixtures::makeToneSilenceTone(fixtures.path(), tone, silence, toneAfter);
        QVERIFY(!excerpt.isEmpty());
        // Separate from the fixtures folder, so the listing at the end shows leftovers of the
        // detector and not the excerpt.
        QTemporaryDir folder;
        SilenceDetector detector;
        const std::optional<SilencePoint> found = inMemory
            ? QCoro::waitFor(detector.GetSilenceCharacteristic(AudioFixtures::readFile(excerpt)))
            : QCoro::waitFor(detector.GetSilenceCharacteristic(excerpt, QStringLiteral("WAV"), folder.path()));
        QVERIFY(found);
        // The chosen second must begin after the first tone and end before the second one.
        QVERIFY2(found->SecondsToPoint >= tone && found->SecondsToPoint + 1 <= tone + silence,
                 qPrintable(describe(*found)));
        QCOMPARE(found->SilenceThresholdLevel, 0);
        // Lossy coding can leave small values in digital silence, so a low power is accepted and
        // not just zero.
        QVERIFY(found->PoverOfPoint < 300);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // One detector serves every cut of its stream, and the streams' detectors search at the
    // same time: each cut finds what a detector of its own finds.
    void manyCutsOnSeveralStreams()
    {
        QTemporaryDir fixtures;
        struct Cut {
            QByteArray excerpt;
            SilencePoint expected;
        };
        QList<Cut> cuts;
        // In the last set the silence runs from 2.2 to 3.4 s and fills no whole second. Second 2
        // is silent for 0.8 s, more than half of its samples, which is enough for the median.
        for (const QList<double>& parts : QList<QList<double>>{{0.8, 2.4, 0.8}, {1.7, 1.3, 1.0}, {2.2, 1.2, 0.6}}) {
            const QString mp3 = AudioFixtures::makeToneSilenceTone(fixtures.path(), parts[0], parts[1], parts[2]);
            const QString aac = toneSilenceToneAdts(fixtures.path(), parts[0], parts[1], parts[2]);
            QVERIFY(!mp3.isEmpty() && !aac.isEmpty());
            for (const QString& path : {mp3, aac}) {
                const QByteArray excerpt = AudioFixtures::readFile(path);
                SilenceDetector own;
                // A fresh detector supplies the reference, so a difference later on points to
                // state kept between cuts or shared between detectors.
                const std::optional<SilencePoint> expected = QCoro::waitFor(own.GetSilenceCharacteristic(excerpt));
                // Window 0 is never chosen, so a second above 0 shows that the reference really
                // found something.
                QVERIFY(expected && expected->SecondsToPoint > 0);
                cuts.append(Cut{excerpt, *expected});
            }
        }
        constexpr int streams = 4;
        QList<std::shared_ptr<SilenceDetector>> detectors;
        for (int stream = 0; stream < streams; ++stream)
            detectors.append(std::make_shared<SilenceDetector>());
        for (int round = 0; round < 2; ++round) {
            // QCoro tasks start when the coroutine is called, so all four searches are under way
            // before the first one is awaited.
            std::vector<QCoro::Task<std::optional<SilencePoint>>> searches;
            QList<int> asked;
            for (int stream = 0; stream < streams; ++stream) {
                // With six cuts, round 0 gives the detectors cuts 0 to 3 and round 1 gives them 4,
                // 5, 0 and 1. Each detector thus meets a different cut the second time, and
                // leftovers from the first would show.
                const int cut = (stream + round * streams) % int(cuts.size());
                searches.push_back(detectors[stream]->GetSilenceCharacteristic(cuts[cut].excerpt));
                asked.append(cut);
            }
            for (int stream = 0; stream < streams; ++stream) {
                // A task can be moved but not copied, so it is handed over to waitFor().
                const std::optional<SilencePoint> found = QCoro::waitFor(std::move(searches[std::size_t(stream)]));
                QVERIFY(found);
                QCOMPARE(describe(*found), describe(cuts[asked[stream]].expected));
            }
        }
    }

    void unusableExcerpt_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("file") << false;
        QTest::newRow("memory") << true;
    }
    void unusableExcerpt()
    {
        QFETCH(bool, inMemory);
        QTemporaryDir folder;
        // The excerpt lies in the same folder as the detector's output. It must be the one file
        // left at the end, which shows that cleaning up after a failure spares the input.
        const QString excerpt = folder.filePath(QStringLiteral("notes.txt"));
        QByteArray text;
        for (int line = 0; line < 2000; ++line)
            text += "no audio in here, line " + QByteArray::number(line) + '\n';
        QVERIFY(writeFile(excerpt, text));
        SilenceDetector detector;
        const std::optional<SilencePoint> found = inMemory
            ? QCoro::waitFor(detector.GetSilenceCharacteristic(text))
            : QCoro::waitFor(detector.GetSilenceCharacteristic(excerpt, QStringLiteral("WAV"), folder.path()));
        QVERIFY(!found);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")});
    }

    void nullExcerpt()
    {
        QTemporaryDir folder;
        SilenceDetector detector;
        // Both overloads answer a null excerpt with an empty optional instead of an exception, and
        // the file overload creates nothing in the folder.
        QVERIFY(!QCoro::waitFor(detector.GetSilenceCharacteristic(QString(), QStringLiteral("WAV"), folder.path())));
        QVERIFY(!QCoro::waitFor(detector.GetSilenceCharacteristic(QByteArray())));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A temporary file that a crashed run leaves behind goes at the next start.
    void temporaryFileIsCleanedAtStart()
    {
        QTemporaryDir folder;
        const QString name = SilenceDetector::TemporaryFileName();
        // Each call gives a new name, so detectors working in one folder at the same time do not
        // write to the same file.
        QVERIFY(name != SilenceDetector::TemporaryFileName());
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // setFileTime() needs an open file, so the date is moved back a day before close().
        // Nothing was written, so closing does not renew it.
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        // cleanFolder() is told only the folder and has to recognise the file by itself. A change
        // to the form of TemporaryFileName() that it does not know would leave such files lying
        // there and fail the next check.
        QVERIFY(TemporaryRecording::cleanFolder(folder.path()));
        QVERIFY(!QFile::exists(folder.filePath(name)));
    }
};

CORVANE_TEST_MAIN(TestSilenceDetector)
#include "tst_SilenceDetector.moc"
