/*
 * Feeds a decoder of MPEG audio frame headers with hand-built frames, generated files, noise and
 * other audio, then compares its frame list and statistics with known values. Bytes enter through
 * AddFilePiece together with a length, and the results of several pieces add up in one decoder.
 * Within a piece the most frequent combination of format and channel mode decides which frames
 * count. Most tests build a fresh decoder for that reason; those that reuse one do so to check
 * what carries over between pieces.
 */
#include "common/shoutcast/Mp3ByteDecoder.h"

#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Common::ShoutCast::Mp3ByteDecoder;
using Corvane::Common::ShoutCast::SMp3Frame;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Mp3Spec;

namespace {

// These are the two-bit codes from the frame header, not version numbers. Code 1 is reserved.
constexpr int kMpeg1 = 3, kMpeg2 = 2, kMpeg25 = 0;
constexpr int kLayer3 = 1, kLayer2 = 2, kLayer1 = 3;
constexpr int kStereo = 0, kJointStereo = 1, kMono = 3;

// A frame header followed by zeros up to length bytes (zeros hold no 0xFF, so no false headers).
QByteArray frame(int version, int layer, int bitrateIndex, int sampleRateIndex, int channelMode, int length,
                 int padding = 0)
{
    // The length must be at least 4, because the header is written into the first four bytes. It
    // is not checked against the length that the header implies, so callers pass the right one, or
    // 4 for a bare header.
    QByteArray bytes(length, '\0');
    bytes[0] = char(0xFF);
    // 0xE0 completes the eleven sync bits, and the lowest bit says that no checksum follows. For
    // MPEG-1 Layer III this gives 0xE0 + 0x18 + 0x02 + 1 = 0xFB.
    bytes[1] = char(0xE0 | version << 3 | layer << 1 | 1);
    // Bitrate index 9 with sample rate index 0 and no padding gives 0x90.
    bytes[2] = char(bitrateIndex << 4 | sampleRateIndex << 2 | padding << 1);
    bytes[3] = char(channelMode << 6);
    return bytes;
}

// MPEG-1 Layer III 128 kbit/s 44.1 kHz: 417 bytes.
QByteArray cbrFrame(int channelMode = kJointStereo) { return frame(kMpeg1, kLayer3, 9, 0, channelMode, 417); }

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The same seed gives the same bytes on each run, so an expected frame count of 0 for a given
// noise block stays reproducible.
QByteArray noise(quint32 seed, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Compared with the file size, the sum shows whether frames were skipped or counted twice.
qint64 totalLength(const QList<SMp3Frame>& frames)
{
    qint64 sum = 0;
    for (const SMp3Frame& f : frames)
        sum += f.m_uiCntBytes;
    return sum;
}

} // namespace

class TestMp3ByteDecoder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void reportsWhatTheEncoderWasTold_data()
    {
        QTest::addColumn<int>("bitRateKbps");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("id3v2");
        QTest::addColumn<QList<int>>("frameLengths");
        // 144 * 128000 / 44100 is 417.96, so the encoder mixes frames of 417 bytes with padded
        // ones of 418 to hold the rate. The decoder must report both lengths and no others.
        QTest::newRow("128k 44.1 kHz stereo") << 128 << 44100 << 2 << false << QList<int>{417, 418};
        QTest::newRow("64k 44.1 kHz mono") << 64 << 44100 << 1 << false << QList<int>{208, 209};
        QTest::newRow("MPEG-2 64k 22.05 kHz") << 64 << 22050 << 2 << false << QList<int>{208, 209};
        QTest::newRow("ID3v2 tag in front") << 128 << 44100 << 2 << true << QList<int>{417, 418};
    }

    void reportsWhatTheEncoderWasTold()
    {
        QFETCH(int, bitRateKbps);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(bool, id3v2);
        QFETCH(QList<int>, frameLengths);
        Mp3Spec spec;
        spec.bitRateKbps = bitRateKbps;
        spec.sampleRate = sampleRate;
        spec.channels = channels;
        spec.id3v2 = id3v2;
        const QByteArray file = AudioFixtures::readFile(AudioFixtures::makeMp3(m_dir.path(), spec));
        QVERIFY(file.size() > 10000);

        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(file, file.size());
        QVERIFY(decoder.HasFoundFrames());
        QCOMPARE(decoder.BitRate(), bitRateKbps * 1000);
        QCOMPARE(decoder.SampleRate(), sampleRate);
        QCOMPARE(decoder.IsStereo(), channels == 2);
        QVERIFY(!decoder.IsVBR());

        // Frame lengths chain exactly from the first frame (after the tag) to the end of the file.
        QSet<int> lengths;
        for (const SMp3Frame& f : decoder.Frames())
            lengths.insert(f.m_uiCntBytes);
        QCOMPARE(lengths, QSet<int>(frameLengths.begin(), frameLengths.end()));
        // The cast to quint8 comes first because char may be signed, and a byte of 0x80 or more
        // would otherwise turn negative.
        const auto at = [&](int i) { return qint64(quint8(file[i])); };
        // The tag stores its size in four bytes of seven bits each, and the size leaves out the
        // ten header bytes. Size bytes 0, 0, 4 and 78, for example, mean 4 * 128 + 78 = 590, so
        // the first frame starts at 600.
        const qint64 tagSize = id3v2 ? 10 + (((at(6) * 128 + at(7)) * 128 + at(8)) * 128 + at(9)) : 0;
        // Makes sure that the fixture wrote a tag exactly when asked, as the row with a tag would
        // prove nothing without one.
        QCOMPARE(id3v2, file.startsWith("ID3"));
        QCOMPARE(tagSize + totalLength(decoder.Frames()), qint64(file.size()));
    }

    void variableBitRate()
    {
        Mp3Spec spec;
        spec.vbr = true;
        const QByteArray file = AudioFixtures::readFile(AudioFixtures::makeMp3(m_dir.path(), spec));
        QVERIFY(!file.isEmpty());

        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(file, file.size());
        QVERIFY(decoder.IsVBR());
        QVERIFY(decoder.MinBitrate() < decoder.MaxBitrate());
        qint64 sum = 0;
        for (const SMp3Frame& f : decoder.Frames()) {
            QVERIFY(f.m_iBitrateKbps >= decoder.MinBitrate() && f.m_iBitrateKbps <= decoder.MaxBitrate());
            sum += f.m_iBitrateKbps;
        }
        // The average is taken over frames, not weighted by their lengths, and the division drops
        // the fraction. BitRate() is this whole number of kbit/s times 1000, so the fraction is
        // missing there as well.
        QCOMPARE(decoder.AvgBitrate(), int(sum / decoder.Frames().size()));
        QCOMPARE(decoder.BitRate(), decoder.AvgBitrate() * 1000);
        QCOMPARE(decoder.SampleRate(), 44100);
        QCOMPARE(totalLength(decoder.Frames()), qint64(file.size()));
    }

    // Sync patterns that are no frame of the stream: in junk in front of it, inside the payload of a
    // frame that a block starts in, in data that is no MPEG audio at all.
    void onlyHeadersThatAFrameFollowsCount_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("frames"); // 0: none found
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("sampleRate");

        Mp3Spec at320;
        at320.bitRateKbps = 320;
        const QByteArray cbr320 = AudioFixtures::readFile(AudioFixtures::makeMp3(m_dir.path(), at320));
        // Keeps the reads up to frame ten and the block cut out behind it inside the file.
        QVERIFY(cbr320.size() > 20 * 1045);
        // 320 kbit/s at 44.1 kHz: 1044 bytes, one more with the padding bit.
        qint64 frameTen = 0;
        // Walks from header to header. Bit 1 of a frame's third byte is the padding bit and adds
        // one byte to its length, so the offset has to be built up frame by frame.
        for (int i = 0; i < 10; ++i)
            frameTen += 1044 + ((quint8(cbr320[frameTen + 2]) >> 1) & 1);
        // The block starts 500 bytes before frame ten's end and holds four whole frames and a cut one.
        const qint64 tenEnd = frameTen + 1044 + ((quint8(cbr320[frameTen + 2]) >> 1) & 1);
        // A sync byte at both offsets confirms that the walk stayed on frame boundaries.
        QVERIFY(quint8(cbr320[frameTen]) == 0xFF && quint8(cbr320[tenEnd]) == 0xFF);
        // Four whole frames take 4176 to 4180 of the 4480 bytes after the first 500. That leaves
        // at least 300 bytes of a fifth frame, whose header is present, so the row expects 5
        // frames.
        QByteArray falseSync = cbr320.mid(tenEnd - 500, 500 + 4 * 1045 + 300);
        // 224 kbit/s, same version, layer, sample rate and channel mode as the stream.
        falseSync[10] = char(0xFF);
        falseSync[11] = cbr320[frameTen + 1];
        // 0xC0 is bitrate index 12, and the mask 0x0C keeps the stream's sample rate bits while
        // clearing the padding. Such a frame would be 144 * 224000 / 44100 = 731 bytes long, so
        // its successor would have to start at 741. That is inside the payload of the real frame
        // starting at 500, and the false header must not count.
        falseSync[12] = char(0xC0 | (quint8(cbr320[frameTen + 2]) & 0x0C));
        falseSync[13] = cbr320[frameTen + 3];
        QTest::newRow("false 224k header in a CBR 320 block") << falseSync << 5 << 320000 << 44100;

        Mp3Spec at128;
        const QByteArray cbr128 = AudioFixtures::readFile(AudioFixtures::makeMp3(m_dir.path(), at128));
        Mp3ByteDecoder clean;
        clean.AddFilePiece(cbr128, cbr128.size());
        // The expected count comes from decoding the same stream without the noise, so the noise
        // may neither add a frame nor cost one.
        QTest::newRow("noise in front of a CBR 128 stream")
            << noise(7, 16384) + cbr128 << int(clean.Frames().size()) << 128000 << 44100;

        QTest::newRow("256 KiB of noise") << noise(1, 256 * 1024) << 0 << 0 << 0;
        QTest::newRow("256 KiB of other noise") << noise(2, 256 * 1024) << 0 << 0 << 0;
        // ADTS headers also start with eleven set bits, but their layer bits are 00, which MPEG
        // audio reserves. At 64000 bit/s, 16 seconds give about 128000 bytes, enough to pass the
        // size check below.
        for (const int bitRate : {64000, 128000}) {
            AacSpec aac;
            aac.bitRate = bitRate;
            aac.seconds = 16;
            const QByteArray adts = AudioFixtures::readFile(AudioFixtures::makeAdts(m_dir.path(), aac));
            QVERIFY(adts.size() > 100000);
            QTest::addRow("ADTS at %d bit/s", bitRate) << adts << 0 << 0 << 0;
        }
    }

    void onlyHeadersThatAFrameFollowsCount()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, frames);
        QFETCH(int, bitRate);
        QFETCH(int, sampleRate);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(block, block.size());
        // Gathers all the results in one text, so that a wrong frame count is reported together
        // with the rates that were found.
        const auto found = [&] {
            return QStringLiteral("%1 frames, %2 bit/s%3, %4 Hz")
                .arg(decoder.Frames().size())
                .arg(decoder.BitRate())
                .arg(decoder.IsVBR() ? QStringLiteral(" VBR") : QString())
                .arg(decoder.SampleRate());
        };
        QVERIFY2(decoder.Frames().size() == frames, qPrintable(found()));
        QCOMPARE(decoder.HasFoundFrames(), frames > 0);
        QCOMPARE(decoder.BitRate(), bitRate);
        QCOMPARE(decoder.SampleRate(), sampleRate);
        QVERIFY(!decoder.IsVBR());
    }

    void frameLengthByLayer_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("samples");
        // The block is the four header bytes alone. A frame at the end of a piece therefore counts
        // without a successor and without its payload, and its length comes from the header: 144 *
        // 128000 / 44100, cut to 417.
        QTest::newRow("MPEG-1 L3 128k 44.1") << frame(kMpeg1, kLayer3, 9, 0, kStereo, 4) << 128 << 44100 << 417 << 1152;
        QTest::newRow("MPEG-1 L3 padded") << frame(kMpeg1, kLayer3, 9, 0, kStereo, 4, 1) << 128 << 44100 << 418 << 1152;
        // Layer III in MPEG-2 and 2.5 has half the samples, so the factor is 72 instead of 144: 72
        // * 64000 / 22050 gives 208.
        QTest::newRow("MPEG-2 L3 64k 22.05") << frame(kMpeg2, kLayer3, 8, 0, kStereo, 4) << 64 << 22050 << 208 << 576;
        QTest::newRow("MPEG-2.5 L3 8k 8 kHz") << frame(kMpeg25, kLayer3, 1, 2, kMono, 4) << 8 << 8000 << 72 << 576;
        QTest::newRow("MPEG-1 L2 384k 48") << frame(kMpeg1, kLayer2, 14, 1, kStereo, 4) << 384 << 48000 << 1152 << 1152;
        QTest::newRow("MPEG-1 L1 448k 32 padded")
            << frame(kMpeg1, kLayer1, 14, 2, kStereo, 4, 1) << 448 << 32000 << 676 << 384;
        QTest::newRow("MPEG-2 L1 256k 24") << frame(kMpeg2, kLayer1, 14, 1, kStereo, 4) << 256 << 24000 << 512 << 384;
    }

    void frameLengthByLayer()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, bitrate);
        QFETCH(int, sampleRate);
        QFETCH(int, length);
        QFETCH(int, samples);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(header, header.size());
        QCOMPARE(decoder.Frames().size(), 1);
        const SMp3Frame& f = decoder.Frames().first();
        QCOMPARE(f.m_iBitrateKbps, bitrate);
        QCOMPARE(f.m_iSampleRate, sampleRate);
        QCOMPARE(f.m_uiCntBytes, length);
        QCOMPARE(f.m_uiCntSamples, samples);
        QCOMPARE(decoder.SampleRate(), sampleRate);
    }

    void moreFrequentFormatWins()
    {
        // 22.05 kHz frames outnumber the 44.1 kHz ones: only they enter the statistics.
        const QByteArray mpeg2 = frame(kMpeg2, kLayer3, 8, 0, kStereo, 208);
        // Five 22.05 kHz frames stand against four at 44.1 kHz, three before them and one after.
        // Neither the first nor the last format in the block decides.
        const QByteArray block = repeated(cbrFrame(), 3) + repeated(mpeg2, 5) + cbrFrame();
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(block, block.size());
        QCOMPARE(decoder.Frames().size(), 5);
        QCOMPARE(decoder.SampleRate(), 22050);
        QCOMPARE(decoder.BitRate(), 64000);
    }

    void equalCountsTakeTheLowerCombination()
    {
        // Stereo (combination 13) and mono (205) of the same format, three each: stereo wins.
        const QByteArray block = repeated(cbrFrame(kMono), 3) + repeated(cbrFrame(kStereo), 3);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(block, block.size());
        // The mono frames come first in the block, so the result depends on the lower combination
        // and not on the order.
        QCOMPARE(decoder.Frames().size(), 3);
        QVERIFY(decoder.IsStereo());
        for (const SMp3Frame& f : decoder.Frames())
            QCOMPARE(f.m_iChannelMode, kStereo);
    }

    void framesWithoutTableBitRateNeverCount_data()
    {
        QTest::addColumn<int>("bitrateIndex");
        QTest::newRow("free format") << 0;
        QTest::newRow("forbidden") << 15;
    }

    void framesWithoutTableBitRateNeverCount()
    {
        QFETCH(int, bitrateIndex);
        const QByteArray bad = frame(kMpeg1, kLayer3, bitrateIndex, 0, kJointStereo, 417);
        // The bad frames have the same version, layer, sample rate, channel mode and size as the
        // good one and differ only in the bitrate index. Without a table bit rate no frame length
        // follows from the header, so only the middle frame may count.
        const QByteArray block = repeated(bad, 4) + cbrFrame() + repeated(bad, 4);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(block, block.size());
        QCOMPARE(decoder.Frames().size(), 1);
        QCOMPARE(decoder.BitRate(), 128000);
    }

    void oneStereoFrameMakesTheStreamStereo()
    {
        Mp3ByteDecoder mono;
        const QByteArray monoBlock = repeated(cbrFrame(kMono), 4);
        mono.AddFilePiece(monoBlock, monoBlock.size());
        QVERIFY(!mono.IsStereo());

        // The joint-stereo frame's combination differs, so it must come in its own piece.
        const QByteArray stereo = cbrFrame(kJointStereo);
        // Put in one block with the four mono frames, the single stereo frame would be outvoted
        // and left out of the statistics.
        mono.AddFilePiece(stereo, stereo.size());
        QVERIFY(mono.IsStereo());
        QCOMPARE(mono.Frames().size(), 5);
    }

    void piecesAccumulate()
    {
        Mp3ByteDecoder decoder;
        const QByteArray low = repeated(frame(kMpeg1, kLayer3, 5, 0, kJointStereo, 208), 2); // 64k
        const QByteArray high = repeated(frame(kMpeg1, kLayer3, 14, 1, kJointStereo, 960), 2); // 320k at 48 kHz
        decoder.AddFilePiece(low, low.size());
        decoder.AddFilePiece(high, high.size());
        QCOMPARE(decoder.Frames().size(), 4);
        QCOMPARE(decoder.MinBitrate(), 64);
        QCOMPARE(decoder.MaxBitrate(), 320);
        // Two frames at 64 and two at 320 kbit/s give 768 / 4 = 192.
        QCOMPARE(decoder.AvgBitrate(), 192);
        QCOMPARE(decoder.SampleRate(), 44100); // always the first frame ever accepted
    }

    void headersInsideTheTagOnlyChooseTheFormat()
    {
        // A tag of 600 bytes holding two mono headers: they win the format choice against one
        // stereo frame, but the scan starts behind the tag, where no mono frame follows.
        QByteArray tag("ID3\x03\x00\x00\x00\x00\x04\x4e", 10); // size 0x04 * 128 + 0x4e = 590
        tag += repeated(frame(kMpeg1, kLayer3, 9, 0, kMono, 295), 2);
        QCOMPARE(tag.size(), 600);
        // Two mono headers in the tag beat the one stereo frame behind it. The stereo frame then
        // has the wrong combination, and nothing is found.
        const QByteArray block = tag + cbrFrame(kStereo);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(block, block.size());
        QVERIFY(!decoder.HasFoundFrames());

        const QByteArray agreeing = tag + repeated(cbrFrame(kMono), 2);
        decoder.AddFilePiece(agreeing, agreeing.size());
        // Only the two frames behind the tag count, not the two headers inside it. The earlier
        // piece without a result does not keep the decoder from accepting this one.
        QCOMPARE(decoder.Frames().size(), 2);
    }

    void truncatedAndGarbageInputGiveNoFrames_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("length");
        const QByteArray frames = repeated(cbrFrame(), 3);
        QTest::newRow("null") << QByteArray() << qint64(10);
        QTest::newRow("zero length") << frames << qint64(0);
        QTest::newRow("negative length") << frames << qint64(-1);
        // A length greater than the array rejects the whole piece; it is not cut down to the bytes
        // present.
        QTest::newRow("length beyond the array") << frames << qint64(frames.size() + 1);
        QTest::newRow("tag header cut short") << QByteArray("ID3\x03\x00", 5) << qint64(5);
        QTest::newRow("tag header of nine bytes") << QByteArray("ID3\x03\x00\x00\x00\x00\x01", 9) << qint64(9);
        // Four size bytes of 0x7f declare the largest possible tag, 268435455 bytes. The three
        // valid frames lie inside it and must not count.
        QTest::newRow("tag larger than the piece")
            << QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + frames << qint64(10 + frames.size());
        QTest::newRow("three bytes of a header") << cbrFrame().left(3) << qint64(3);
        // The first eleven bits match a sync at nearly each offset, but the third byte holds the
        // forbidden bitrate index 15 and the reserved sample rate index 3.
        QTest::newRow("no header at all") << QByteArray(5000, char(0xFF)) << qint64(5000);
        // The array holds whole frames, but the length ends one byte short of a full header.
        QTest::newRow("header bytes past the length") << frames << qint64(3);
    }

    void truncatedAndGarbageInputGiveNoFrames()
    {
        QFETCH(QByteArray, data);
        QFETCH(qint64, length);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(data, length);
        QVERIFY(!decoder.HasFoundFrames());
        // Without frames the rates must be 0, so asking for them may not divide by the empty frame
        // count.
        QCOMPARE(decoder.SampleRate(), 0);
        QCOMPARE(decoder.BitRate(), 0);
        QVERIFY(!decoder.IsVBR());
    }

    void onlyTheGivenLengthIsParsed()
    {
        const QByteArray block = repeated(cbrFrame(), 4);
        Mp3ByteDecoder decoder;
        decoder.AddFilePiece(block, 2 * 417 + 4); // the third header is the last complete one
        QCOMPARE(decoder.Frames().size(), 3);
    }
};

CORVANE_TEST_MAIN(TestMp3ByteDecoder)
#include "tst_Mp3ByteDecoder.moc"
