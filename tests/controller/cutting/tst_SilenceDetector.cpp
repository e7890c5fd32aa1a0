#include "controller/cutting/SilenceDetector.h"

#include <QTest>

#include <functional>

using Corvane::Controller::Stream::SilenceDetection::SilenceDetector;
using Corvane::Controller::Stream::SilenceDetection::SilencePoint;

Q_DECLARE_METATYPE(SilencePoint)

namespace {

constexpr int kSecond = SilenceDetector::byterate;

// 16 kHz mono PCM of length bytes. Every examined sample (every 16th byte) takes
// value(window, ordinal in its window); all bytes in between are loud, so a search that
// reads them finds no silence.
QByteArray pcm(qsizetype length, const std::function<int(int, int)>& value)
{
    QByteArray bytes(length, '\x7F');
    for (qsizetype position = 0; position + 1 < length; position += 16) {
        // Window 0 runs to byte 32000 included, every later one ends on its last byte.
        const int window = position <= kSecond ? 0 : int((position - 16) / kSecond);
        const int ordinal = window == 0 ? int(position / 16) : int((position - qsizetype(kSecond) * window - 16) / 16);
        const auto sample = quint16(qint16(value(window, ordinal)));
        bytes[position] = char(sample & 0xFF);
        bytes[position + 1] = char(sample >> 8);
    }
    return bytes;
}

// Whole windows with one value each, the last value going on; the last window just closed.
QByteArray windows(const QList<int>& medians)
{
    return pcm(qsizetype(kSecond) * medians.size() + 2,
               [medians](int window, int) { return medians[qMin(window, int(medians.size()) - 1)]; });
}

SilencePoint point(int seconds, int power, int level)
{
    SilencePoint found;
    found.SecondsToPoint = seconds;
    found.BytesToPoint = quint64(seconds) * kSecond;
    found.PoverOfPoint = qint16(power);
    found.SilenceThresholdLevel = level;
    return found;
}

QString describe(const SilencePoint& p)
{
    return QStringLiteral("second %1, bytes %2, power %3, level %4")
        .arg(p.SecondsToPoint)
        .arg(p.BytesToPoint)
        .arg(p.PoverOfPoint)
        .arg(p.SilenceThresholdLevel);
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
        QTest::newRow("quietest window wins at level 0") << windows({50, 900, 100, 2000}) << point(2, 100, 0);
        QTest::newRow("earlier of equal medians, level 3") << windows({5000, 3000, 3000, 4000}) << point(1, 3000, 3);
        QTest::newRow("300 is level 1, not 0") << windows({0, 300}) << point(1, 300, 1);
        QTest::newRow("32750 is level 29") << windows({0, 32750}) << point(1, 32750, 29);
        QTest::newRow("32751 never qualifies, window 0 never chosen") << windows({0, 32751}) << none;
        QTest::newRow("-32768 counts as 32767") << windows({0, -32768}) << none;
        QTest::newRow("median is the 1001st of 2000, quiet")
            << pcm(2 * kSecond + 2, [](int w, int i) { return w == 1 && i < 1001 ? 100 : 20000; }) << point(1, 100, 0);
        QTest::newRow("median is the 1001st of 2000, loud")
            << pcm(2 * kSecond + 2, [](int w, int i) { return w == 1 && i < 1000 ? 100 : 20000; })
            << point(1, 20000, 18);
        QTest::newRow("window 0 ends on byte 32000")
            << pcm(2 * kSecond + 2,
                   [](int w, int i) { return w == 0 ? (i == 2000 ? 100 : 30000) : (i < 1000 ? 100 : 20000); })
            << point(1, 20000, 18);
        QTest::newRow("4 s: window 2 is there")
            << pcm(4 * kSecond, [](int w, int) { return w == 2 ? 10 : (w == 3 ? 0 : 32767); }) << point(2, 10, 0);
        QTest::newRow("4 s: no window 3")
            << pcm(4 * kSecond, [](int w, int) { return w == 3 ? 0 : 32767; }) << none;
        QTest::newRow("two seconds and one sample") << windows({30000, 0}) << point(1, 0, 0);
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
};

QTEST_GUILESS_MAIN(TestSilenceDetector)
#include "tst_SilenceDetector.moc"
