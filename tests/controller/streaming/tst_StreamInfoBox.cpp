/*
 * Checks the sizes derived from a stream's block length and bit rate: the ring in whole blocks,
 * the length limit of a continuous file, the window searched for silence, and the bit rate a
 * recording is based on. The tables hold the rounding, zero and overflow cases. One further test
 * builds a full StreamInfoBox and checks that it passes its own values on to these parameters.
 */
#include "controller/streaming/StreamInfoBox.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Controller::Streaming::StreamInfoBox;
using Corvane::Controller::Streaming::StreamRingParameters;
using Corvane::Controller::Streaming::StreamSilenceParameters;

class TestStreamInfoBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The ring is minutes * 60 * byte rate, cut down to whole blocks: 28800000 bytes hold 3515
    // blocks of 8192, which is 28794880. A ring of 6000 bytes holds no block of 16000 and is
    // unusable.
    void ringSizes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("metaInt");
        QTest::addColumn<int>("byteRate");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("continueBytes");
        QTest::addColumn<bool>("usable");
        QTest::newRow("128k, metaint 16000") << 30 << 16000 << 16000 << 1800 << qint64(28800000) << 57600000 << true;
        QTest::newRow("128k, metaint 8192") << 30 << 8192 << 16000 << 3515 << qint64(28794880) << 57600000 << true;
        QTest::newRow("three small blocks") << 1 << 100 << 5 << 3 << qint64(300) << 18000 << true;
        QTest::newRow("byte rate 0") << 30 << 16000 << 0 << 0 << qint64(0) << 0 << false;
        QTest::newRow("metaint 0") << 30 << 0 << 16000 << 0 << qint64(0) << 57600000 << false;
        QTest::newRow("ring shorter than a block") << 1 << 16000 << 100 << 0 << qint64(0) << 360000 << false;
        // 3600 s of a 100 MB/s rate would pass 32 bits: held at the largest value, not wrapped.
        QTest::newRow("huge rate") << 1 << 16000 << 100000000 << 134217 << qint64(134217) * 16000 << 2147483647 << true;
    }

    void ringSizes()
    {
        QFETCH(int, minutes);
        QFETCH(int, metaInt);
        QFETCH(int, byteRate);
        // No length is given for a continuous file, so the default of 3600 seconds applies: 16000
        // bytes a second give 57600000. It does not depend on the block length, so it is set even
        // at metaint 0.
        const StreamRingParameters ring(minutes, metaInt, byteRate);
        QTEST(ring.RingLengthInMetaintCount(), "blocks");
        QTEST(ring.RingLengthInByteCount(), "bytes");
        QTEST(ring.MaxLengthForContinueRecordingInBytes(), "continueBytes");
        QTEST(ring.IsUsable(), "usable");
        QCOMPARE(ring.MaxLengthForContinueRecordingInSeconds(), 3600);
        // A new ring starts with all counters and positions at zero, also when it is unusable.
        QCOMPARE(ring.RingCounter(), 0);
        QCOMPARE(ring.RingMetaintStep(), 0);
        QCOMPARE(ring.CurrentMinPosition(), qint64(0));
        QCOMPARE(ring.CurrentMaxPosition(), qint64(0));
        QCOMPARE(ring.ContinueStreamLengthInBytes(), qint64(0));
    }

    // The window reaches 2 s to each side and the silence lasts 0.75 s. Fractions of a byte are
    // dropped: 5 * 0.75 = 3.75 gives 3.
    void silenceWindow_data()
    {
        QTest::addColumn<int>("byteRate");
        QTest::addColumn<int>("silence");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("total");
        QTest::newRow("128k") << 16000 << 12000 << 32000 << 64000;
        QTest::newRow("truncated") << 5 << 3 << 10 << 20;
        QTest::newRow("zero") << 0 << 0 << 0 << 0;
    }

    void silenceWindow()
    {
        QFETCH(int, byteRate);
        const StreamSilenceParameters silence(byteRate);
        QTEST(silence.SilenceLengthInBytes(), "silence");
        QTEST(silence.SearchWindowLeftInBytes(), "left");
        // The window is symmetric, so the right side is checked against the left column.
        QTEST(silence.SearchWindowRightInBytes(), "left");
        QTEST(silence.TotalSearchWindowInBytes(), "total");
        // The times in seconds are the same in each row, also at byte rate 0.
        QCOMPARE(silence.TotalSearchWindowInSeconds(), 4.0);
        QCOMPARE(silence.SilenceLengthInSeconds(), 0.75);
    }

    void infoBoxDerivesItsParameters()
    {
        // The rate is given in bits here: 128000 / 8 = 16000 bytes a second. The 30 is the ring's
        // minutes, 1800 blocks of one second; the last 60 is the seconds of a continuous file,
        // 960000 bytes.
        StreamInfoBox box(QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("id"), QStringLiteral("guid"),
                          QStringLiteral(".mp3"), 16000, 128000, 30, QStringLiteral("Station"),
                          QStringLiteral("http://c/x.png"), 60);
        QCOMPARE(box.ByteRate(), 16000);
        QCOMPARE(box.RingParameters().RingLengthInMetaintCount(), 1800);
        QCOMPARE(box.RingParameters().MaxLengthForContinueRecordingInBytes(), 60 * 16000);
        QCOMPARE(box.SilenceParameters().TotalSearchWindowInBytes(), 64000);
        // Session and server can be changed on an existing box; the new values differ from the
        // first ones, so a setter without effect would show.
        box.setSessionId(QStringLiteral("s2"));
        box.setCorvaneServer(QStringLiteral("h2"));
        QCOMPARE(box.SessionId(), QStringLiteral("s2"));
        QCOMPARE(box.CorvaneServer(), QStringLiteral("h2"));
    }

    // The rate found in a frame goes before the announced one. An announced rate that does not fit
    // a signed int counts as unknown, 0, rather than turning negative, and a rate of 0 makes the
    // ring unusable.
    void recordableBitRate_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<uint>("icy");
        QTest::addColumn<int>("expected");
        QTest::newRow("frame wins") << 128000 << 96000u << 128000;
        QTest::newRow("no frame: icy-br") << 0 << 96000u << 96000;
        QTest::newRow("neither") << 0 << 0u << 0;
        QTest::newRow("icy-br beyond 31 bits") << 0 << 0xFFFFFFF0u << 0;
    }

    void recordableBitRate()
    {
        QFETCH(int, frame);
        QFETCH(uint, icy);
        QTEST(StreamInfoBox::RecordableBitRate(frame, icy), "expected");
    }
};

CORVANE_TEST_MAIN(TestStreamInfoBox)
#include "tst_StreamInfoBox.moc"
