/*
 * Checks how the decoder finds ADTS frames in arbitrary blocks and derives format and bit rate
 * from them. Blocks are either built header by header with adts() or cut from files that
 * AudioFixtures encodes into a shared temporary directory. frameStarts() walks such a file and
 * rateOf() turns bytes and frames into a rate, so expected values do not depend on the decoder.
 * The main rule is that a header counts only when a frame of the same format follows at the
 * announced length.
 */
#include "common/shoutcast/AacFrameDecoder.h"

#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <stdexcept>

using Corvane::Common::ShoutCast::AacFrameDecoder;
using Corvane::Common::ShoutCast::AacpFrame;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;

namespace {

constexpr int k44100 = 4, k48000 = 3;

// An ADTS frame (AAC LC, no CRC) of length bytes; the payload is zeros.
QByteArray adts(int sampleRateIndex, int channelConfiguration, int length)
{
    // A length below 7 still gets a full header, so a row can announce 0 bytes while the array
    // holds seven.
    QByteArray bytes(qMax(length, 7), '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(0xF1);
    bytes[2] = char(1 << 6 | sampleRateIndex << 2 | (channelConfiguration >> 2));
    // The 13-bit length is split over three bytes: the top two bits here, eight in byte 4 and the
    // last three at the top of byte 5. A length of 186 gives 0 here, then 0x17 and 0x5F.
    bytes[3] = char((channelConfiguration & 3) << 6 | ((length >> 11) & 3));
    bytes[4] = char((length >> 3) & 0xFF);
    bytes[5] = char((length & 7) << 5 | 0x1F);
    bytes[6] = char(0xFC);
    return bytes;
}

// An AAC frame holds 1024 samples, so 600 bytes in 3 frames at 44100 Hz give 68906 bit/s after
// truncation. The qint64 parameter keeps the product in 64 bits: 8191 * 8 * 96000 is past the
// range of int.
int rateOf(qint64 bytes, int frames, int sampleRate) { return int(bytes * 8 * sampleRate / (1024 * frames)); }

// Start offsets of the frames of a clean ADTS file, which chain from its first byte; the last
// entry is the file's end.
QList<qsizetype> frameStarts(const QByteArray& file)
{
    QList<qsizetype> starts;
    qsizetype at = 0;
    while (at + 7 <= file.size()) {
        starts.append(at);
        const int length = (quint8(file[at + 3]) & 3) << 11 | quint8(file[at + 4]) << 3 | quint8(file[at + 5]) >> 5;
        // A zero length would keep the walk on the same spot for good, and one under 7 would step
        // into the header itself.
        if (length < 7)
            return {};
        at += length;
    }
    // The chain must land exactly on the end of the file; a cut last frame or a few trailing bytes
    // give an empty list.
    if (at != file.size())
        return {};
    starts.append(at);
    return starts;
}

} // namespace

class TestAacFrameDecoder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void reportsWhatTheEncoderWasTold_data()
    {
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::newRow("44.1 kHz stereo 64k") << 64000 << 44100 << 2;
        QTest::newRow("48 kHz mono 64k") << 64000 << 48000 << 1;
        QTest::newRow("48 kHz mono 32k") << 32000 << 48000 << 1;
    }

    void reportsWhatTheEncoderWasTold()
    {
        QFETCH(int, bitRate);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        AacSpec spec;
        spec.bitRate = bitRate;
        spec.sampleRate = sampleRate;
        spec.channels = channels;
        const QByteArray file = AudioFixtures::readFile(AudioFixtures::makeAdts(m_dir.path(), spec));
        QVERIFY(file.size() > 10000);

        const std::optional<AacpFrame> frame = AacFrameDecoder().AddFilePiece(file);
        QVERIFY(frame);
        QCOMPARE(frame->SamplingRate(), sampleRate);
        QCOMPARE(frame->NumberOfChannels(), channels);
        // FrameSize is the length of the first frame, read here straight from its header, not an
        // average like BitRate.
        QCOMPARE(frame->FrameSize(), (quint8(file[3]) & 3) << 11 | quint8(file[4]) << 3 | quint8(file[5]) >> 5);
        // The stream carries the encoder's rate plus a 7-byte header per frame.
        const int expected = bitRate + AudioFixtures::adtsHeaderBitRate(sampleRate);
        // Allows 2 percent either way, since an average over real frames only comes near the
        // nominal rate.
        QVERIFY2(qAbs(frame->BitRate() - expected) <= expected / 50,
                 qPrintable(QStringLiteral("bit rate %1, expected %2").arg(frame->BitRate()).arg(expected)));
    }

    // A block cut anywhere out of a stream starts inside a frame, whose payload can hold a false
    // syncword announcing a length past the block's end; the whole frames behind it still count.
    void anyBlockWithTwoWholeFramesGivesItsFormat_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::newRow("1 KiB") << 1024;
        QTest::newRow("2 KiB") << 2048;
        QTest::newRow("4 KiB") << 4096;
        QTest::newRow("16 KiB") << 16384;
    }

    void anyBlockWithTwoWholeFramesGivesItsFormat()
    {
        QFETCH(int, blockSize);
        AacSpec spec;
        // Sample rate and channels stay at the AacSpec defaults, which the checks below take as
        // 44100 Hz and 2.
        spec.bitRate = 128000;
        spec.seconds = 20;
        const QByteArray file = AudioFixtures::readFile(AudioFixtures::makeAdts(m_dir.path(), spec));
        const QList<qsizetype> starts = frameStarts(file);
        QVERIFY(starts.size() > 100);

        // A fixed seed per block size draws the same offsets on each run as long as the file keeps
        // its size, so a failing offset can be reproduced.
        QRandomGenerator random(quint32(20261222 + blockSize));
        int blocks = 0;
        QStringList failures;
        while (blocks < 300) {
            // begin stays below file.size() - blockSize, so the block lies inside the file. This
            // needs a file longer than the block.
            const qsizetype begin = qsizetype(random.bounded(quint32(file.size() - blockSize)));
            const qsizetype end = begin + blockSize;
            // The whole frames inside the block.
            const qsizetype first = std::lower_bound(starts.begin(), starts.end(), begin) - starts.begin();
            // starts ends with the file size, so first is a valid index, and last - first counts
            // the frames fully inside. With starts 0, 380, 760, 1140, 1520, 1900 and a block from
            // 500 to 1524, first is 2, last is 4 and two frames are whole.
            qsizetype last = first;
            while (last + 1 < starts.size() && starts[last + 1] <= end)
                ++last;
            const int whole = int(last - first);
            // A lone whole frame has no follower to confirm it, so such a block is drawn again and
            // does not count towards the 300.
            if (whole < 2)
                continue;
            ++blocks;

            const std::optional<AacpFrame> frame = AacFrameDecoder().AddFilePiece(file.mid(begin, blockSize));
            // The partial frames at both edges stay out of the rate: it spans from the first whole
            // frame's start to the last one's end.
            const int expectedRate = rateOf(starts[last] - starts[first], whole, 44100);
            // Failures are gathered rather than compared at once, so one run reports all bad
            // offsets with what was read there.
            if (!frame)
                failures << QStringLiteral("%1: no frames").arg(begin);
            else if (frame->SamplingRate() != 44100 || frame->NumberOfChannels() != 2
                     || frame->FrameSize() != int(starts[first + 1] - starts[first])
                     || frame->BitRate() != expectedRate)
                failures << QStringLiteral("%1: %2 Hz, %3 ch, %4 bytes, %5 bit/s")
                                .arg(begin)
                                .arg(frame->SamplingRate())
                                .arg(frame->NumberOfChannels())
                                .arg(frame->FrameSize())
                                .arg(frame->BitRate());
        }
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 blocks: %3")
                                .arg(failures.size())
                                .arg(blocks)
                                .arg(failures.join(QStringLiteral("; ")))));
    }

    void bitRateIsTheAverageOfTheRun()
    {
        // Lengths vary from frame to frame; the rate follows them, not the format's maximum.
        const QByteArray block = adts(k44100, 2, 150) + adts(k44100, 2, 200) + adts(k44100, 2, 250);
        const std::optional<AacpFrame> frame = AacFrameDecoder().AddFilePiece(block);
        QVERIFY(frame);
        QCOMPARE(frame->FrameSize(), 150);
        // The average frame is 200 bytes, which gives 68906 bit/s, while FrameSize stays at the
        // first frame's 150.
        QCOMPARE(frame->BitRate(), rateOf(600, 3, 44100));

        // The run ends at a frame of another format and at a frame cut by the end of the block.
        const QByteArray mixed = adts(k44100, 2, 300) + adts(k44100, 2, 100) + adts(k48000, 2, 100)
            + adts(k44100, 2, 100);
        // Counts 300 + 100 bytes over 2 frames. The 44.1 kHz frame behind the 48 kHz one stays
        // out; adding it would make 500 bytes over 3 frames, 57421 instead of 68906 bit/s.
        QCOMPARE(AacFrameDecoder().AddFilePiece(mixed)->BitRate(), rateOf(400, 2, 44100));
        const QByteArray cut = adts(k44100, 2, 300) + adts(k44100, 2, 100) + adts(k44100, 2, 100).left(50);
        QCOMPARE(AacFrameDecoder().AddFilePiece(cut)->BitRate(), rateOf(400, 2, 44100));
    }

    void findsTheFirstConfirmedPair_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("frameSize");
        const QByteArray pair = adts(k48000, 1, 120) + adts(k48000, 1, 120);
        QTest::newRow("48 kHz mono") << pair << 48000 << 1 << 120;
        // FF 03 is no syncword, because the high nibble of its second byte is not F.
        QTest::newRow("behind garbage") << QByteArray("\x01\x02\xFF\x03", 4) + pair << 48000 << 1 << 120;
        // Its follower is not a header: the search goes on from the byte after its start.
        QTest::newRow("unconfirmed header skipped")
            << adts(k44100, 2, 12) + QByteArray(8, '\0') + pair << 48000 << 1 << 120;
        // The first frame does point at a header, but a 48 kHz mono one cannot confirm 44.1 kHz
        // stereo. It becomes the next candidate instead.
        QTest::newRow("follower of another format") << adts(k44100, 2, 120) + pair << 48000 << 1 << 120;
        // A length past the block's end: the pair behind it still confirms.
        QTest::newRow("follower beyond the block") << adts(k44100, 2, 4000).left(7) + pair << 48000 << 1 << 120;
        // The first header points to offset 100, which falls in the zero payload of the pair's
        // first frame, starting at 57. The second announces 8000 bytes, far past the block, and
        // the search must still go on behind it.
        QTest::newRow("past the block behind an unconfirmed header")
            << adts(k44100, 2, 100).left(50) + adts(k48000, 2, 8000).left(7) + pair << 48000 << 1 << 120;
        // Channel configuration 7 stands for 8 channels, so the field is not simply the count.
        QTest::newRow("eight channels") << adts(k44100, 7, 90) + adts(k44100, 7, 90) << 44100 << 8 << 90;
        // Indexes 13 and 14 still make a frame, with a rate of 0 Hz, whereas index 15 gives no
        // frame at all.
        QTest::newRow("reserved rate index 13") << adts(13, 2, 90) + adts(13, 2, 90) << 0 << 2 << 90;
        QTest::newRow("reserved rate index 14") << adts(14, 2, 90) + adts(14, 2, 90) << 0 << 2 << 90;
    }

    void findsTheFirstConfirmedPair()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(int, frameSize);
        const std::optional<AacpFrame> frame = AacFrameDecoder().AddFilePiece(block);
        QVERIFY(frame);
        QCOMPARE(frame->SamplingRate(), sampleRate);
        QCOMPARE(frame->NumberOfChannels(), channels);
        QCOMPARE(frame->FrameSize(), frameSize);
        if (sampleRate == 0)
            QCOMPARE(frame->BitRate(), 0);
    }

    void blocksWithoutAConfirmedPairGiveNoFrame_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("null") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("no syncword") << QByteArray(4000, '\x55');
        QTest::newRow("sync in the last byte") << QByteArray(20, '\0') + QByteArray(1, char(0xFF));
        // Six of the seven header bytes: the length field is there, but the header is not whole.
        QTest::newRow("header cut short") << QByteArray(20, '\0') + adts(k44100, 2, 100).left(6);
        QTest::newRow("one frame only") << adts(k44100, 2, 100);
        QTest::newRow("channel configuration 0") << adts(k44100, 0, 100) + adts(k44100, 0, 100);
        QTest::newRow("rate index 15") << adts(15, 2, 100) + adts(15, 2, 100);
        // A length of 0 would make the header its own follower and so confirm itself.
        QTest::newRow("zero frame length") << adts(k44100, 2, 0) + QByteArray(100, '\0');
        // Two neighbouring bytes look like a syncword at any offset, but the rate index then reads
        // 15 and the length 8191, past the block.
        QTest::newRow("only 0xFF bytes") << QByteArray(4000, char(0xFF));
    }

    void blocksWithoutAConfirmedPairGiveNoFrame()
    {
        QFETCH(QByteArray, block);
        QVERIFY(!AacFrameDecoder().AddFilePiece(block));
    }

    void validity()
    {
        QVERIFY(AacpFrame::IsValidFrame(adts(k44100, 2, 100)));
        // Four bytes are enough, since the rate index and channel configuration reach no further
        // than byte 3.
        QVERIFY(AacpFrame::IsValidFrame(adts(k44100, 2, 100).left(4)));
        // The syncword is right, but the channel configuration is 0.
        QVERIFY(!AacpFrame::IsValidFrame(QByteArray::fromHex("fff0000000")));
        // The second byte begins with E, so only eleven of the twelve sync bits are set.
        QVERIFY(!AacpFrame::IsValidFrame(QByteArray::fromHex("ffe15080")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AacpFrame::IsValidFrame(QByteArray()));
        // The channel configuration straddles bytes 2 and 3, so three bytes are too few. The
        // message is the one BitTools::MaskBits gives for a read past the end. QFAIL leaves the
        // test if nothing is thrown.
        try {
            AacpFrame::IsValidFrame(QByteArray::fromHex("fff150"));
            QFAIL("a three-byte header was read");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Attempting to mask outside of the data array"));
        }
    }

    void equalityAndHash()
    {
        const AacpFrame a(adts(k44100, 2, 186));
        // A frame built directly has only itself to average: 186 bytes give 64082 bit/s.
        QCOMPARE(a.BitRate(), rateOf(186, 1, 44100));
        QVERIFY(a.Equals(&a));
        QVERIFY(!a.Equals(nullptr));
        QVERIFY(a == AacpFrame(adts(k44100, 2, 186)));
        QVERIFY(!(a == AacpFrame(adts(k44100, 1, 186))));
        QVERIFY(!(a == AacpFrame(adts(k48000, 2, 186))));
        // The hash folds in channels, sampling rate and bit rate in that order, multiplying by 17
        // in between: 291, then 49047, then 833799 + 64082 = 897881.
        QCOMPARE(a.GetHashCode(), ((2 + 289) * 17 + 44100) * 17 + a.BitRate());
        // The longest 13-bit length at 96 kHz with 8 channels: the bit rate is 6143250 and the
        // hash 7861083.
        QCOMPARE(AacpFrame(adts(0, 7, 8191)).GetHashCode(),
                 int(((quint32(8) + 289) * 17 + 96000) * 17 + quint32(rateOf(8191, 1, 96000))));
    }
};

CORVANE_TEST_MAIN(TestAacFrameDecoder)
#include "tst_AacFrameDecoder.moc"
