/*
 * Checks how radio blocks are cut into the samples handed to the player: which size a metaint
 * gives, and that the cutting neither loses nor repeats a byte. SampleCutter keeps the bytes of a
 * begun sample from one Cut() to the next, so the tests feed one cutter block after block and
 * compare Pending() with what is still owed. TakeRest() hands over the unfinished sample at the
 * end.
 */
#include "tests/helpers/TestMain.h"
#include "viewmodel/modules/playback/RadioAacStream.h"
#include "viewmodel/modules/playback/RadioMp3Stream.h"
#include "viewmodel/modules/playback/SampleCutter.h"

#include <QTest>

using Corvane::ViewModel::Modules::Playback::RadioAacStream;
using Corvane::ViewModel::Modules::Playback::RadioMp3Stream;
using Corvane::ViewModel::Modules::Playback::SampleCutter;

namespace {

// Bytes that differ from block to block and along each block, so a byte out of place shows.
QByteArray blockBytes(int size, int index)
{
    QByteArray bytes(size, '\0');
    // Adding i >> 8 keeps the pattern from repeating every 256 bytes: in block 0, byte 0 is 0 and
    // byte 256 is 1. Byte 0 of block 1 is 17.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + index * 17 + (i >> 8)) & 0xFF);
    return bytes;
}

} // namespace

class TestSampleCutter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sampleSizeFollowsTheMetaint_data()
    {
        QTest::addColumn<quint32>("metaint");
        QTest::addColumn<int>("size");
        QTest::newRow("4096 gives 4096") << 4096u << 4096;
        QTest::newRow("8192 gives two samples of 4096") << 8192u << 4096;
        QTest::newRow("16384 gives 4096") << 16384u << 4096;
        QTest::newRow("32768 gives 4096") << 32768u << 4096;
        QTest::newRow("16000 gives four samples of 4000") << 16000u << 4000;
        QTest::newRow("24576 is not in the table: one sample a block") << 24576u << 24576;
        QTest::newRow("1024 is not in the table either") << 1024u << 1024;
    }

    void sampleSizeFollowsTheMetaint()
    {
        QFETCH(quint32, metaint);
        QFETCH(int, size);
        // MP3 and AAC have to agree on each size, so one table serves both.
        QCOMPARE(RadioMp3Stream::CalculateBufferSize(metaint), size);
        QCOMPARE(RadioAacStream::CalculateBufferSize(metaint), size);
    }

    void newStreamsStartWithTheirDefaultSize()
    {
        // These are the sizes before any metaint is known, and the signed and unsigned getters
        // must give the same number.
        QCOMPARE(RadioMp3Stream().Int32BufferSize(), 1152);
        QCOMPARE(RadioMp3Stream().Uint32BufferSize(), 1152u);
        QCOMPARE(RadioAacStream().Int32BufferSize(), 1024);
        QCOMPARE(RadioAacStream().Uint32BufferSize(), 1024u);
    }

    void noByteIsLostOrRepeated_data()
    {
        QTest::addColumn<int>("metaint");
        QTest::addColumn<int>("sampleSize");
        QTest::addColumn<int>("blocks");
        QTest::newRow("8192 in 4096: the block's last sample ends it") << 8192 << 4096 << 5;
        QTest::newRow("16000 in 4000: four a block") << 16000 << 4000 << 5;
        QTest::newRow("24576 in 24576: one a block") << 24576 << 24576 << 4;
        QTest::newRow("16000 in 1024: samples span blocks") << 16000 << 1024 << 7;
        QTest::newRow("8192 in 1024: eight a block") << 8192 << 1024 << 3;
        // The block is smaller than the sample, so the first four calls return nothing. The 13
        // blocks hold 13000 bytes: three samples of 4096 and a rest of 712.
        QTest::newRow("1000 in 4096: a sample spans several blocks") << 1000 << 4096 << 13;
    }

    void noByteIsLostOrRepeated()
    {
        QFETCH(int, metaint);
        QFETCH(int, sampleSize);
        QFETCH(int, blocks);
        SampleCutter cutter(sampleSize);
        QByteArray sent;
        QByteArray cut;
        qsizetype samples = 0;
        for (int block = 0; block < blocks; ++block) {
            const QByteArray bytes = blockBytes(metaint, block);
            sent += bytes;
            for (const QByteArray& sample : cutter.Cut(bytes)) {
                QCOMPARE(sample.size(), qsizetype(sampleSize));
                cut += sample;
                ++samples;
            }
            // What is held back is exactly the begun sample.
            QCOMPARE(qsizetype(cutter.Pending()), sent.size() - cut.size());
        }
        // Whole samples only: seven blocks of 16000 in 1024 are 112000 bytes, which give 109
        // samples and leave 384 bytes.
        QCOMPARE(samples, sent.size() / sampleSize);
        // Only with the rest added can the two byte strings be equal. Where the blocks divide
        // evenly it is empty and adds nothing.
        cut += cutter.TakeRest();
        QCOMPARE(cutter.Pending(), 0);
        QVERIFY(cut == sent);
    }

    void aSampleAcrossTwoBlocksJoinsTheirBytes()
    {
        // 15 samples of 1024 and 640 bytes left; the 16th sample is those 640 bytes and the next
        // block's first 384; that block gives 15 more from 384 and leaves 256.
        SampleCutter cutter(1024);
        const QByteArray first = blockBytes(16000, 1);
        const QByteArray second = blockBytes(16000, 2);
        QCOMPARE(cutter.Cut(first).size(), 15);
        QCOMPARE(cutter.Pending(), 640);
        const QList<QByteArray> next = cutter.Cut(second);
        QCOMPARE(next.size(), 16);
        QVERIFY(next.first() == first.right(640) + second.left(384));
        QVERIFY(next.at(1) == second.mid(384, 1024));
        QCOMPARE(cutter.Pending(), 256);
    }
};

CORVANE_TEST_MAIN(TestSampleCutter)
#include "tst_SampleCutter.moc"
