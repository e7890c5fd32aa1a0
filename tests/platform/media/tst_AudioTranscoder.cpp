/*
 * Transcodes generated MP3 and AAC files to 16 kHz mono WAV and checks the header, the length and
 * the loudness of the result. Each fixture is written to a temporary directory, then goes through
 * the transcoder as a file, as bytes in memory, or both, and the two routes have to agree byte for
 * byte. Damaged, missing and unsupported cases have to be refused.
 */
#include "platform/media/AudioTranscoder.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using Corvane::Platform::AudioProfile;
using Corvane::Platform::AudioTranscoder;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Mp3Spec;

namespace {

// The bit rate follows from the other two values and 16-bit samples: 16000 * 16 * 1 = 256000.
AudioProfile searchProfile()
{
    AudioProfile profile;
    profile.channels = 1;
    profile.sampleRate = 16000;
    profile.bitrate = 256000;
    return profile;
}

// Neither reader checks bounds: the caller makes sure that the bytes from `at` on exist.
quint32 le32(const QByteArray& bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

quint16 le16(const QByteArray& bytes, int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

// Root mean square of mono S16LE samples from second `from` to second `to` at 16 kHz.
double rms(const QByteArray& pcm, double from, double to)
{
    // Rounding to a whole sample comes before the doubling, so the offset is always even and never
    // splits a sample. Second 0.5 gives sample 8000 and byte 16000.
    const qsizetype begin = qsizetype(from * 16000) * 2;
    const qsizetype end = qMin(pcm.size(), qsizetype(to * 16000) * 2);
    double sum = 0;
    qsizetype count = 0;
    // Needs both bytes of a sample inside the range, so an odd byte at the end is left out.
    for (qsizetype at = begin; at + 1 < end; at += 2, ++count) {
        const double sample = qFromLittleEndian<qint16>(pcm.constData() + at);
        sum += sample * sample;
    }
    // A range without samples gives -1, which no real result can be, instead of a division by
    // zero.
    return count ? std::sqrt(sum / double(count)) : -1;
}

} // namespace

class TestAudioTranscoder : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and takes the generated files with it when it goes.
    QTemporaryDir fixtures;

    // Turns a row's name into a generated file of that kind and returns its path. An unknown name
    // gives an empty string, which the callers can test for.
    QString source(const QString& kind, double seconds)
    {
        if (kind == QLatin1String("mp3 cbr stereo"))
            return AudioFixtures::makeMp3(fixtures.path(), Mp3Spec{128, 44100, 2, false, false, seconds});
        if (kind == QLatin1String("mp3 vbr mono 22050"))
            return AudioFixtures::makeMp3(fixtures.path(), Mp3Spec{128, 22050, 1, true, false, seconds});
        if (kind == QLatin1String("mp3 with id3v2 tag"))
            return AudioFixtures::makeMp3(fixtures.path(), Mp3Spec{128, 44100, 2, false, true, seconds});
        if (kind == QLatin1String("adts aac"))
            return AudioFixtures::makeAdts(fixtures.path(), AacSpec{64000, 44100, 2, seconds});
        return {};
    }

private Q_SLOTS:
    void sources_data()
    {
        QTest::addColumn<QString>("kind");
        // The row name doubles as the value that source() matches, so a new kind needs a branch
        // there too.
        for (const char* kind : {"mp3 cbr stereo", "mp3 vbr mono 22050", "mp3 with id3v2 tag", "adts aac"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    // The file holds a 44-byte PCM header for 16 kHz mono 16 bit and the whole source, and the
    // same samples come out of memory.
    void sources()
    {
        QFETCH(QString, kind);
        const double seconds = 3.0;
        const QString input = source(kind, seconds);
        QVERIFY(!input.isEmpty());
        QTemporaryDir out;
        const QString wav = out.filePath(QStringLiteral("out.wav"));
        QVERIFY(AudioTranscoder::transcodeFile(input, wav, searchProfile()));
        const QByteArray file = AudioFixtures::readFile(wav);
        QVERIFY(file.size() > 44);
        QCOMPARE(file.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out the tag and the size field themselves, 8 bytes together.
        QCOMPARE(le32(file, 4), quint32(file.size() - 8));
        QCOMPARE(file.mid(8, 8), QByteArray("WAVEfmt "));
        // A plain PCM format block is 16 bytes long, and format tag 1 in the next check stands for
        // PCM.
        QCOMPARE(le32(file, 16), 16u);
        QCOMPARE(le16(file, 20), quint16(1));
        QCOMPARE(le16(file, 22), quint16(1));
        QCOMPARE(le32(file, 24), 16000u);
        // Bytes per second: 16000 samples * 1 channel * 2 bytes.
        QCOMPARE(le32(file, 28), 32000u);
        QCOMPARE(le16(file, 34), quint16(16));
        QCOMPARE(file.mid(36, 4), QByteArray("data"));
        // Matches only if nothing follows the samples and the size was filled in with the final
        // length.
        QCOMPARE(le32(file, 40), quint32(file.size() - 44));
        const QByteArray data = file.mid(44);
        // Three seconds are 96000 bytes, and the result may be off by less than 3200, a tenth of a
        // second. Lossy codecs work in whole frames and add delay, so an exact length can't be
        // expected.
        QVERIFY2(std::abs(data.size() - seconds * 32000) < 0.1 * 32000, qPrintable(QString::number(data.size())));

        // The same source is decoded again from memory, with the rate and channel count of the
        // profile, so it has to match the WAV data without its header.
        const std::optional<QByteArray> pcm = AudioTranscoder::decodeToPcm(AudioFixtures::readFile(input), 16000, 1);
        QVERIFY(pcm);
        QCOMPARE(pcm->size(), data.size());
        QVERIFY(*pcm == data);
    }

    // The decoded samples are the source's: the silence is silent and the tone is loud.
    void samplesFollowTheSource()
    {
        // The tone gives way to silence at 1.0 s and returns at 3.0 s. The windows measured below
        // stay at least 0.1 s away from those edges, where an encoder smears one part into the
        // other.
        const QString input = AudioFixtures::makeToneSilenceTone(fixtures.path(), 1.0, 2.0, 1.0);
        QVERIFY(!input.isEmpty());
        const std::optional<QByteArray> pcm = AudioTranscoder::decodeToPcm(AudioFixtures::readFile(input), 16000, 1);
        QVERIFY(pcm);
        QVERIFY(rms(*pcm, 0.2, 0.9) > 5000);
        QVERIFY(rms(*pcm, 1.2, 2.8) < 50);
        QVERIFY(rms(*pcm, 3.2, 3.9) > 5000);
    }

    // An excerpt cut out of a stream at any byte still decodes.
    void excerptCutMidFrame()
    {
        const QString input = source(QStringLiteral("mp3 cbr stereo"), 8.0);
        QVERIFY(!input.isEmpty());
        // At 128 kbit/s a second takes 16000 bytes, so this is about four seconds of sound,
        // starting about 2.5 s in. The 8 s source has some 128000 bytes, enough for the cut to end
        // at 104001.
        const QByteArray excerpt = AudioFixtures::readFile(input).mid(40001, 4 * 16000);
        const std::optional<QByteArray> pcm = AudioTranscoder::decodeToPcm(excerpt, 16000, 1);
        QVERIFY(pcm);
        QVERIFY2(std::abs(pcm->size() - 4 * 32000) < 0.1 * 32000, qPrintable(QString::number(pcm->size())));
    }

    void failures()
    {
        QTemporaryDir out;
        // The name claims MP3 but the content is text, so the file has to be refused for what it
        // holds.
        const QString text = out.filePath(QStringLiteral("text.mp3"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray lines;
        for (int line = 0; line < 2000; ++line)
            lines += "plain text, line " + QByteArray::number(line) + '\n';
        file.write(lines);
        // Closing flushes what QFile still buffers, so the transcoder reads the complete text.
        file.close();
        QVERIFY(!AudioTranscoder::transcodeFile(text, out.filePath(QStringLiteral("a.wav")), searchProfile()));
        QVERIFY(!AudioTranscoder::transcodeFile(out.filePath(QStringLiteral("missing.mp3")),
                                                out.filePath(QStringLiteral("b.wav")), searchProfile()));
        // The same text is refused from memory as well, and so is an empty input.
        QVERIFY(!AudioTranscoder::decodeToPcm(lines, 16000, 1));
        QVERIFY(!AudioTranscoder::decodeToPcm(QByteArray(), 16000, 1));

        // A proper source, so the failure below comes from the output format and not from the
        // input.
        const QString input = source(QStringLiteral("mp3 cbr stereo"), 1.0);
        AudioProfile mp3;
        mp3.container = AudioProfile::Container::Mp3;
        // The question and the attempt have to agree: a container reported as not writable also
        // makes the transcode return false.
        QVERIFY(!AudioTranscoder::canWrite(mp3));
        QVERIFY(!AudioTranscoder::transcodeFile(input, out.filePath(QStringLiteral("c.mp3")), mp3));
    }
};

CORVANE_TEST_MAIN(TestAudioTranscoder)
#include "tst_AudioTranscoder.moc"
