/*
 * Checks how PcmDecoder finds the start of audio behind ID3 tags, tells MP3 and ADTS from other
 * data, and decodes excerpts to samples. source() builds a clip from its kind name at each call,
 * and the tests hand the bytes to audioStart() and sniff(), or straight to decode(). No expected
 * samples are stored: a kept decoder is held against a fresh one, against AudioTranscoder and
 * against itself after a failure, and several decoders run side by side in threads. That makes the
 * results depend on the decoders agreeing, not on one encoder's exact output.
 */
#include "platform/media/AudioTranscoder.h"
#include "platform/media/PcmDecoder.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using Corvane::Platform::AudioTranscoder;
using Corvane::Platform::PcmDecoder;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Mp3Spec;

// Lets the enum travel through a QVariant, which addColumn() and QFETCH need. The macro has to
// stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(PcmDecoder::Kind)

namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no padding: a frame of 417 bytes.
const QByteArray layer3Header("\xFF\xFB\x90\x64", 4);

// Builds a tag of a 10-byte header, a body of zeros and, if wanted, a 10-byte footer. The size
// field counts the body alone, so a body of 300 makes 310 bytes, or 320 with the footer. The body
// must stay below 2^28 bytes, all that four groups of seven bits can hold.
QByteArray id3Tag(int bodyLength, bool footer)
{
    // The length is given because the literal contains a zero byte, at which a plain C string
    // would end.
    QByteArray tag("ID3\x04\x00", 5);
    tag += char(footer ? 0x10 : 0x00);
    // The size is stored seven bits to a byte, highest first, leaving the top bit of each byte
    // clear. For 300 the four bytes are 0, 0, 2 and 44, since 2 * 128 + 44 = 300.
    tag += char((bodyLength >> 21) & 0x7F);
    tag += char((bodyLength >> 14) & 0x7F);
    tag += char((bodyLength >> 7) & 0x7F);
    tag += char(bodyLength & 0x7F);
    tag += QByteArray(bodyLength, '\0');
    // The footer mirrors the header with the letters turned round, and mid(6, 4) copies the four
    // size bytes written above.
    if (footer)
        tag += QByteArray("3DI\x04\x00\x10", 6) + tag.mid(6, 4);
    return tag;
}

// Repeatable bytes without a single 0xFF.
QByteArray noise(qsizetype length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    quint32 state = 12345;
    for (qsizetype i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder runs from 0 to 254, so 0xFF cannot occur. A frame header starts with that
        // byte, so in this noise the only header is one a test puts there.
        bytes[i] = char((state >> 16) % 0xFF);
    }
    return bytes;
}

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A tool that could not be started, or is still running after two minutes, fails at the first
    // condition. The exit code means something only after a normal exit, so it is asked last.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestPcmDecoder : public QObject {
    Q_OBJECT

private:
    QTemporaryDir fixtures;

    // The bytes of a source of the given kind; empty when a tool failed.
    QByteArray source(const QString& kind)
    {
        const QString dir = fixtures.path();
        if (kind == QLatin1String("mp3 cbr stereo"))
            return AudioFixtures::readFile(AudioFixtures::makeMp3(dir, Mp3Spec{128, 44100, 2, false, false, 3.0}));
        if (kind == QLatin1String("mp3 vbr mono 22050"))
            return AudioFixtures::readFile(AudioFixtures::makeMp3(dir, Mp3Spec{128, 22050, 1, true, false, 3.0}));
        if (kind == QLatin1String("mp3 with id3v2 tag"))
            return AudioFixtures::readFile(AudioFixtures::makeMp3(dir, Mp3Spec{128, 44100, 2, false, true, 3.0}));
        // Starts inside the stream, so the reader has to pass a broken frame before it meets a
        // whole one. mid() stops at the end of the data if fewer than 40000 bytes are left.
        if (kind == QLatin1String("mp3 cut mid-frame"))
            return source(QStringLiteral("mp3 cbr stereo")).mid(10001, 40000);
        if (kind == QLatin1String("adts aac"))
            return AudioFixtures::readFile(AudioFixtures::makeAdts(dir, AacSpec{64000, 44100, 2, 3.0}));
        if (kind == QLatin1String("adts cut mid-frame"))
            return source(QStringLiteral("adts aac")).mid(5001, 20000);
        if (kind == QLatin1String("wav"))
            return AudioFixtures::readFile(AudioFixtures::makeWav(dir, 44100, 2, 3.0));
        // Layer II frames open with the same sync bits as layer III and differ in the layer field,
        // so this clip shows that sniff() looks further than the sync.
        if (kind == QLatin1String("mp2 layer II")) {
            const QString wav = AudioFixtures::makeWav(dir, 44100, 2, 3.0);
            const QString mp2 = QDir(dir).filePath(QStringLiteral("layer2.mp2"));
            // ffmpeg is not started without its input. The -y is needed because several tests ask
            // for this kind, and each call writes the same file in the shared directory.
            if (wav.isEmpty()
                || !runTool(QStringLiteral("ffmpeg"),
                            {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-i"), wav, QStringLiteral("-c:a"),
                             QStringLiteral("mp2"), QStringLiteral("-b:a"), QStringLiteral("192k"), mp2}))
                return {};
            return AudioFixtures::readFile(mp2);
        }
        if (kind == QLatin1String("lone frame header in noise"))
            return noise(5000) + layer3Header + noise(5000);
        if (kind == QLatin1String("text")) {
            QByteArray lines;
            for (int line = 0; line < 2000; ++line)
                lines += "plain text, line " + QByteArray::number(line) + '\n';
            return lines;
        }
        // An unknown name looks just like a failed tool, so a misspelt kind shows up as an empty
        // source.
        return {};
    }

private Q_SLOTS:
    // Three chained frames decide the chain; anything else goes to the automatic decoder.
    void sniff_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<PcmDecoder::Kind>("expected");
        QTest::newRow("mp3 cbr stereo") << QStringLiteral("mp3 cbr stereo") << PcmDecoder::Kind::Mp3;
        QTest::newRow("mp3 vbr mono 22050") << QStringLiteral("mp3 vbr mono 22050") << PcmDecoder::Kind::Mp3;
        QTest::newRow("mp3 with id3v2 tag") << QStringLiteral("mp3 with id3v2 tag") << PcmDecoder::Kind::Mp3;
        QTest::newRow("mp3 cut mid-frame") << QStringLiteral("mp3 cut mid-frame") << PcmDecoder::Kind::Mp3;
        QTest::newRow("adts aac") << QStringLiteral("adts aac") << PcmDecoder::Kind::Adts;
        QTest::newRow("adts cut mid-frame") << QStringLiteral("adts cut mid-frame") << PcmDecoder::Kind::Adts;
        QTest::newRow("wav") << QStringLiteral("wav") << PcmDecoder::Kind::Other;
        QTest::newRow("mp2 layer II") << QStringLiteral("mp2 layer II") << PcmDecoder::Kind::Other;
        QTest::newRow("lone frame header in noise")
            << QStringLiteral("lone frame header in noise") << PcmDecoder::Kind::Other;
        QTest::newRow("text") << QStringLiteral("text") << PcmDecoder::Kind::Other;
    }
    void sniff()
    {
        QFETCH(QString, kind);
        QFETCH(PcmDecoder::Kind, expected);
        const QByteArray bytes = source(kind);
        // sniff() answers Other for no bytes at all, so without this check the rows that expect
        // Other would pass when a tool had failed.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(PcmDecoder::sniff(bytes, PcmDecoder::audioStart(bytes)), expected);
    }

    void sniffStopsAtTheEnd()
    {
        // Two frames and the first bytes of a third header: not enough, and nothing is read past
        // the end.
        QByteArray frames = layer3Header + QByteArray(413, '\0');
        // Each frame is 4 + 413 = 417 bytes, so two take 834 and the third header would fill bytes
        // 834 to 837. With three of its four bytes the answer is Other; the fourth turns it into
        // Mp3.
        frames += frames;
        QCOMPARE(PcmDecoder::sniff(frames + layer3Header.left(3)), PcmDecoder::Kind::Other);
        QCOMPARE(PcmDecoder::sniff(frames + layer3Header), PcmDecoder::Kind::Mp3);
        QCOMPARE(PcmDecoder::sniff(QByteArray("\xFF", 1)), PcmDecoder::Kind::Other);
        QCOMPARE(PcmDecoder::sniff(QByteArray()), PcmDecoder::Kind::Other);
    }

    void audioStart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("expected");
        const QByteArray audio = layer3Header + QByteArray(413, '\0');
        QTest::newRow("no tag") << audio << qsizetype(0);
        QTest::newRow("one tag") << id3Tag(300, false) + audio << qsizetype(310);
        QTest::newRow("a tag with a footer") << id3Tag(300, true) + audio << qsizetype(320);
        // The tags are skipped one after the other: 10 + 300 for the first, then 10 + 200 + 10 for
        // the second, so the audio starts at 530.
        QTest::newRow("two tags") << id3Tag(300, false) + id3Tag(200, true) + audio << qsizetype(310 + 220);
        // The tag claims 310 bytes but only 100 are there. The answer stops at the length of the
        // data and so stays a valid offset.
        QTest::newRow("size past the end") << id3Tag(300, false).left(100) << qsizetype(100);
        QByteArray broken = id3Tag(300, false) + audio;
        // Byte 7 is the second of the four size bytes, and in this format their top bit is always
        // clear. A set bit means there is no valid tag, so the start stays at 0.
        broken[7] = char(0x80);
        QTest::newRow("not a size") << broken << qsizetype(0);
        QTest::newRow("too short for a header") << QByteArray("ID3\x04\x00\x00", 6) << qsizetype(0);
    }
    void audioStart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, expected);
        QCOMPARE(PcmDecoder::audioStart(bytes), expected);
    }

    // One decoder kept across excerpts of different kinds, rates and channel counts gives what a
    // decoder made for each one gives, and what the file path writes.
    void keptDecoderGivesFreshSamples()
    {
        // The first kind comes again at the end, so the decoder also returns to a format after it
        // has handled quite different ones.
        const QStringList kinds{QStringLiteral("mp3 cbr stereo"),     QStringLiteral("adts aac"),
                                QStringLiteral("mp3 vbr mono 22050"), QStringLiteral("mp3 with id3v2 tag"),
                                QStringLiteral("mp3 cut mid-frame"),  QStringLiteral("adts cut mid-frame"),
                                QStringLiteral("mp2 layer II"),       QStringLiteral("wav"),
                                QStringLiteral("mp3 cbr stereo")};
        PcmDecoder kept(16000, 1);
        for (const QString& kind : kinds) {
            const QByteArray bytes = source(kind);
            QVERIFY2(!bytes.isEmpty(), qPrintable(kind));
            const std::optional<QByteArray> fresh = PcmDecoder(16000, 1).decode(bytes);
            // One second of 16-bit mono at 16 kHz is 32,000 bytes. Asking for more than that keeps
            // two nearly empty results from passing as equal.
            QVERIFY2(fresh && fresh->size() > 32000, qPrintable(kind));
            const std::optional<QByteArray> again = kept.decode(bytes);
            QVERIFY2(again, qPrintable(kind));
            QVERIFY2(*again == *fresh,
                     qPrintable(kind + QStringLiteral(": %1 bytes, %2 fresh").arg(again->size()).arg(fresh->size())));
            QCOMPARE(AudioTranscoder::decodeToPcm(bytes, 16000, 1), fresh);
        }
    }

    // An excerpt as a file goes through the automatic decoder; it gives the same samples.
    void sameSamplesAsTheFilePath_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"mp3 cut mid-frame", "adts cut mid-frame"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void sameSamplesAsTheFilePath()
    {
        QFETCH(QString, kind);
        const QByteArray bytes = source(kind);
        QTemporaryDir out;
        // The name has no extension, so the format can only be found from the content.
        const QString input = out.filePath(QStringLiteral("excerpt"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The same rate and channel count as the decoder below; the samples could not be compared
        // byte for byte otherwise.
        Corvane::Platform::AudioProfile profile;
        profile.channels = 1;
        profile.sampleRate = 16000;
        const QString wav = out.filePath(QStringLiteral("out.wav"));
        QVERIFY(AudioTranscoder::transcodeFile(input, wav, profile));
        PcmDecoder kept(16000, 1);
        // Decodes a clip of another rate and channel count first, so the comparison is made with a
        // used decoder and not a fresh one.
        QVERIFY(kept.decode(source(QStringLiteral("mp3 vbr mono 22050"))));
        const std::optional<QByteArray> pcm = kept.decode(bytes);
        QVERIFY(pcm);
        // Leaves out the 44 bytes of a plain WAV header, so that only samples are compared.
        QVERIFY(*pcm == AudioFixtures::readFile(wav).mid(44));
    }

    // Other rates and channel counts than the search's.
    void format_data()
    {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::newRow("8 kHz stereo") << 8000 << 2;
        QTest::newRow("the source's") << 0 << 0;
    }
    void format()
    {
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        PcmDecoder decoder(sampleRate, channels);
        // Zero stands for the source's own value, and both clips used here are 44.1 kHz stereo.
        // With two bytes a sample, the first row gives 8000 * 2 * 2 = 32,000 bytes a second and
        // the second 176,400.
        const int bytesPerSecond = (sampleRate ? sampleRate : 44100) * (channels ? channels : 2) * 2;
        for (const char* kind : {"mp3 cbr stereo", "adts aac"}) {
            const std::optional<QByteArray> pcm = decoder.decode(source(QString::fromLatin1(kind)));
            QVERIFY(pcm);
            // Three seconds give or take a tenth of a second, which leaves room for encoder
            // padding: at 8 kHz stereo that is 96,000 bytes, less than 3,200 off.
            QVERIFY2(std::abs(pcm->size() - 3.0 * bytesPerSecond) < 0.1 * bytesPerSecond,
                     qPrintable(QString::number(pcm->size())));
        }
    }

    // A failed decode leaves the decoder fit for the next excerpt.
    void failures()
    {
        PcmDecoder decoder(16000, 1);
        const QByteArray mp3 = source(QStringLiteral("mp3 cbr stereo"));
        // The yardstick for the rest of the test: after the failures the same decoder has to give
        // these very samples again, so anything left over from a failed excerpt would show.
        const std::optional<QByteArray> expected = decoder.decode(mp3);
        QVERIFY(expected);
        QVERIFY(!decoder.decode(QByteArray()));
        QVERIFY(!decoder.decode(source(QStringLiteral("text"))));
        QVERIFY(!decoder.decode(source(QStringLiteral("lone frame header in noise"))));
        QCOMPARE(decoder.decode(mp3), expected);
        // No time at all: nothing, and the next excerpt decodes in full.
        QVERIFY(!decoder.decode(mp3, std::chrono::milliseconds(0)));
        QVERIFY(!decoder.decode(source(QStringLiteral("adts aac")), std::chrono::milliseconds(0)));
        QCOMPARE(decoder.decode(mp3), expected);
        QVERIFY(decoder.decode(source(QStringLiteral("adts aac"))));
    }

    // Several streams, each with its own decoder, decode at the same time.
    void decodersSideBySide()
    {
        const QByteArray mp3 = source(QStringLiteral("mp3 cbr stereo"));
        const QByteArray adts = source(QStringLiteral("adts aac"));
        const std::optional<QByteArray> mp3Pcm = PcmDecoder(16000, 1).decode(mp3);
        const std::optional<QByteArray> adtsPcm = PcmDecoder(16000, 1).decode(adts);
        QVERIFY(mp3Pcm && adtsPcm);
        constexpr int streams = 4;
        // Sized before the threads start and not changed after that. Each thread writes only its
        // own element, so no lock is needed; vector<bool> would not do, as its elements may share
        // a byte.
        std::vector<int> matching(streams, 0);
        std::vector<std::thread> threads;
        for (int stream = 0; stream < streams; ++stream) {
            threads.emplace_back([&, stream] {
                PcmDecoder decoder(16000, 1);
                for (int cut = 0; cut < 5; ++cut) {
                    // Neighbouring streams begin with different formats: stream 0 starts with MP3
                    // and stream 1 with ADTS, and both switch at every cut. So both formats are in
                    // work at the same time, and each decoder keeps changing between them.
                    const bool useMp3 = (cut + stream) % 2 == 0;
                    // Adds 1 for a match and 0 otherwise, so a stream without a mistake ends at 5.
                    // The result is judged after the threads are done, on the test's own thread.
                    matching[std::size_t(stream)] += decoder.decode(useMp3 ? mp3 : adts) == (useMp3 ? mp3Pcm : adtsPcm);
                }
            });
        }
        // Joining comes before the comparison because the threads still write into matching, and
        // because destroying a thread that was not joined ends the program.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(matching, std::vector<int>(streams, 5));
    }
};

CORVANE_TEST_MAIN(TestPcmDecoder)
#include "tst_PcmDecoder.moc"
