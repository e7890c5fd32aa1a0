/*
 * Tests the helper that maps growing stream positions onto a ring file and copies or reads
 * stretches of it across the wrap. Known ring contents are written to a temporary file, and the
 * expected result is put together from segments of the same bytes. Source and destination
 * positions are compared too, because the calls work on open devices that their callers go on
 * using. The remaining tests cover the ring arithmetic, range checks, the step back by a delay and
 * the temporary file names.
 */
#include "common/CommonConstants.h"
#include "common/shoutcast/RecordHelper.h"
#include "tests/helpers/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <stdexcept>

using Corvane::Common::CommonConstants;
using Corvane::Common::ShoutCast::RecordHelper;

// Pieces of the ring file, as (offset, length), that a copy must yield in order.
using Segments = QList<QPair<int, int>>;

namespace {

// A ring whose bytes all differ from their neighbours, so that every misplaced byte shows.
QByteArray ringPattern(int size)
{
    // The value at offset i is i modulo 251. As 251 is prime, the pattern does not line up with
    // buffers of 64 bytes or a ring of 1000, so a piece shifted by one buffer does not look the
    // same.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

QByteArray pieces(const QByteArray& ring, const Segments& segments)
{
    QByteArray out;
    for (const auto& [offset, length] : segments)
        out += ring.mid(offset, length);
    return out;
}

} // namespace

class TestRecordHelper : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordHelper m_helper;

    // Writes the ring file and opens it for reading, the position set to a marker value.
    void openRing(QFile& file, const QByteArray& content)
    {
        // The rows share one file name, so Truncate has to remove what a longer ring of an earlier
        // row left behind.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A position other than 0 lets the tests tell a restored position from one that was just
        // rewound. An empty file leaves only 0 to choose.
        QVERIFY(file.seek(qMin<qint64>(7, content.size())));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void copyStreams_data()
    {
        QTest::addColumn<int>("fileSize");
        // Row values must have exactly the column's type, hence the LL suffixes on the numbers
        // below.
        QTest::addColumn<qint64>("ringLength");
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<Segments>("expected");

        QTest::newRow("inside the ring") << 1000 << 1000LL << 100LL << 300LL << 64 << Segments{{100, 300}};
        QTest::newRow("across the wrap") << 1000 << 1000LL << 990LL << 30LL << 64 << Segments{{990, 10}, {0, 20}};
        // Neither the 10 bytes before the wrap nor the 20 after it are a multiple of 7, so a full
        // buffer must not be copied at the end of either part.
        QTest::newRow("across the wrap, small buffer")
            << 1000 << 1000LL << 990LL << 30LL << 7 << Segments{{990, 10}, {0, 20}};
        // 2990 modulo 1000 is 990, so this must give the same bytes as the row for the first ring.
        QTest::newRow("position of a later ring")
            << 1000 << 1000LL << 2990LL << 30LL << 64 << Segments{{990, 10}, {0, 20}};
        QTest::newRow("begins at the ring length") << 1000 << 1000LL << 1000LL << 50LL << 64 << Segments{{0, 50}};
        QTest::newRow("ends exactly at the boundary") << 1000 << 1000LL << 900LL << 100LL << 64 << Segments{{900, 100}};
        QTest::newRow("begins at the last byte") << 1000 << 1000LL << 999LL << 2LL << 64 << Segments{{999, 1}, {0, 1}};
        QTest::newRow("needed smaller than the buffer") << 1000 << 1000LL << 10LL << 5LL << 4096 << Segments{{10, 5}};
        // More than one ring is not an error: the contents repeat, here 500 bytes up to the
        // boundary and then the whole ring twice.
        QTest::newRow("needed larger than the ring")
            << 1000 << 1000LL << 500LL << 2500LL << 300 << Segments{{500, 500}, {0, 1000}, {0, 1000}};
        QTest::newRow("nothing needed") << 1000 << 1000LL << 500LL << 0LL << 64 << Segments{};
        QTest::newRow("negative length") << 1000 << 1000LL << 500LL << -5LL << 64 << Segments{};
        // The wrap comes at the end of the file, not at the ring length: 100 bytes from 200 to
        // 299, then 150 from the start.
        QTest::newRow("ring file shorter than the ring")
            << 300 << 1000LL << 200LL << 250LL << 64 << Segments{{200, 100}, {0, 150}};
        // Offset 600 lies behind the 300 bytes present, so the copy starts again at 0 instead of
        // failing.
        QTest::newRow("begin beyond a short ring file") << 300 << 1000LL << 600LL << 100LL << 64 << Segments{{0, 100}};
        // With no bytes to read, starting over would never make progress; the copy has to end with
        // a count of 0.
        QTest::newRow("empty ring file") << 0 << 1000LL << 0LL << 100LL << 64 << Segments{};
        QTest::newRow("empty ring file, begin inside") << 0 << 1000LL << 500LL << 100LL << 64 << Segments{};
        QTest::newRow("empty buffer") << 1000 << 1000LL << 10LL << 100LL << 0 << Segments{};
    }

    void copyStreams()
    {
        QFETCH(int, fileSize);
        QFETCH(qint64, ringLength);
        QFETCH(qint64, begin);
        QFETCH(qint64, needed);
        QFETCH(int, bufferSize);
        QFETCH(Segments, expected);

        const QByteArray ring = ringPattern(fileSize);
        QFile source(m_dir.filePath(QStringLiteral("ring")));
        openRing(source, ring);
        const qint64 sourcePos = source.pos();

        QFile destination(m_dir.filePath(QStringLiteral("copy")));
        QVERIFY(destination.open(QIODevice::ReadWrite | QIODevice::Truncate));
        // The three bytes written first show that the copy starts at the destination's current
        // position and leaves earlier contents alone.
        QCOMPARE(destination.write("HDR"), 3);

        QByteArray buffer(bufferSize, '\0');
        const QByteArray wanted = pieces(ring, expected);
        // The return value is the number of bytes copied, which is less than the number needed
        // when the file or the buffer is empty.
        QCOMPARE(m_helper.CopyStreams(source, destination, begin, begin + needed, needed, ringLength, buffer),
                 qint64(wanted.size()));

        QCOMPARE(source.pos(), sourcePos);
        // The destination stays behind the last byte written, ready for more data, while the
        // source goes back to where it was.
        QCOMPARE(destination.pos(), 3 + wanted.size());
        QVERIFY(destination.seek(0));
        QCOMPARE(destination.readAll(), QByteArray("HDR") + wanted);
    }

    void copyStreamsWritesIntoAnyDevice()
    {
        const QByteArray ring = ringPattern(1000);
        QFile source(m_dir.filePath(QStringLiteral("ring")));
        openRing(source, ring);
        QBuffer destination;
        QVERIFY(destination.open(QIODevice::WriteOnly));
        QByteArray buffer(16, '\0');
        // Position 1980 is offset 980, so 20 bytes come from the end of the ring and 20 from its
        // start.
        m_helper.CopyStreams(source, destination, 1980, 2020, 40, 1000, buffer);
        QCOMPARE(destination.data(), ring.right(20) + ring.left(20));
    }

    void copyStreamsErrors()
    {
        const QByteArray ring = ringPattern(1000);
        QFile source(m_dir.filePath(QStringLiteral("ring")));
        openRing(source, ring);
        QBuffer destination;
        QVERIFY(destination.open(QIODevice::WriteOnly));
        QByteArray buffer(16, '\0');

        // A ring length of 0 leaves no modulo to compute, which counts as a bad argument. The
        // other failures here raise runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 m_helper.CopyStreams(source, destination, 10, 20, 10, 0, buffer));
        // A begin of -5 is not wrapped round to 995; it is an error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 m_helper.CopyStreams(source, destination, -5, 5, 10, 1000, buffer));

        QBuffer readOnly;
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_helper.CopyStreams(source, readOnly, 10, 20, 10, 1000, buffer));
        // The two failed calls with this destination must not have written anything before
        // throwing.
        QCOMPARE(destination.size(), 0);
    }

    void getSequenceBytes_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<Segments>("expected");
        QTest::addColumn<int>("untouched");

        QTest::newRow("inside the ring") << 1000 << 100LL << Segments{{100, 64}} << 0;
        QTest::newRow("across the wrap") << 1000 << 980LL << Segments{{980, 20}, {0, 44}} << 0;
        QTest::newRow("across the wrap of a later ring") << 1000 << 3980LL << Segments{{980, 20}, {0, 44}} << 0;
        QTest::newRow("ends at the boundary") << 1000 << 936LL << Segments{{936, 64}} << 0;
        // The file gives 20 bytes from offset 10 and, after one wrap, its 30 bytes from the start.
        // That fills 50 of 64, and 14 stay untouched: unlike CopyStreams, this read does not go
        // round a second time.
        QTest::newRow("ring file shorter than the sequence") << 30 << 10LL << Segments{{10, 20}, {0, 30}} << 14;
        QTest::newRow("empty ring file") << 0 << 10LL << Segments{} << 64;
    }

    void getSequenceBytes()
    {
        QFETCH(int, fileSize);
        QFETCH(qint64, begin);
        QFETCH(Segments, expected);
        QFETCH(int, untouched);

        const QByteArray ring = ringPattern(fileSize);
        QFile source(m_dir.filePath(QStringLiteral("ring")));
        openRing(source, ring);
        const qint64 sourcePos = source.pos();

        // The size of the array sets how many bytes are asked for, and the filler shows which ones
        // were not written. In the rows that leave some untouched, the ring values stay below 30
        // and cannot be mistaken for 0xEE.
        QByteArray result(64, '\xEE');
        m_helper.GetSequenceBytes(source, begin, 1000, result);
        QCOMPARE(result, pieces(ring, expected) + QByteArray(untouched, '\xEE'));
        QCOMPARE(source.pos(), sourcePos);

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_helper.GetSequenceBytes(source, begin, 0, result));
    }

    void ringArithmetic_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("ringLength");
        QTest::addColumn<qint64>("atRing");
        QTest::addColumn<int>("numberOfRing");

        QTest::newRow("start") << 0LL << 1000LL << 0LL << 0;
        QTest::newRow("one byte before the ring length") << 999LL << 1000LL << 999LL << 0;
        QTest::newRow("ring length") << 1000LL << 1000LL << 0LL << 1;
        QTest::newRow("two rings and five bytes") << 2005LL << 1000LL << 5LL << 2;
        // Integer division in C++ cuts towards zero, so -5 / 1000 is 0 and the remainder is -5.
        // The result is therefore no valid file offset for a negative position.
        QTest::newRow("negative position keeps its sign") << -5LL << 1000LL << -5LL << 0;
        // The quotient 4294967299 does not fit an int; only its low 32 bits remain, which is 3.
        QTest::newRow("ring count cut to 32 bits") << (1LL << 32) + 3 << 1LL << 0LL << 3;
    }

    void ringArithmetic()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, ringLength);
        QFETCH(qint64, atRing);
        QFETCH(int, numberOfRing);
        QCOMPARE(m_helper.GetPositionAtRing(position, ringLength), atRing);
        QCOMPARE(m_helper.GetNumberOfRing(position, ringLength), numberOfRing);
    }

    void ringArithmeticErrors()
    {
        // Dividing this value by -1 would give 2^63, one more than qint64 can hold. In C++ both
        // the division and the remainder are undefined then, so the helper has to throw instead of
        // computing them.
        constexpr qint64 smallest = std::numeric_limits<qint64>::min();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_helper.GetPositionAtRing(10, 0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_helper.GetNumberOfRing(10, 0));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, m_helper.GetPositionAtRing(smallest, -1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, m_helper.GetNumberOfRing(smallest, -1));
    }

    void checkRange_data()
    {
        QTest::addColumn<qint64>("begin");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<bool>("inside");

        // Both limits belong to the range: 100 and 200 pass, 99 and 201 do not.
        QTest::newRow("both bounds") << 100LL << 200LL << true;
        QTest::newRow("within") << 150LL << 160LL << true;
        QTest::newRow("begin below") << 99LL << 200LL << false;
        QTest::newRow("end above") << 100LL << 201LL << false;
    }

    void checkRange()
    {
        QFETCH(qint64, begin);
        QFETCH(qint64, end);
        QFETCH(bool, inside);
        QCOMPARE(m_helper.CheckRange(begin, end, 100, 200), inside);
    }

    void positionWithArrearge_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("byteRate");
        QTest::addColumn<qint64>("expected");

        // The delay would lead to a position before the start, so the result is held at 0 and
        // never goes negative.
        QTest::newRow("before the start") << 100LL << 16000 << 0LL;
        QTest::newRow("exactly the delay") << 80000LL << 16000 << 0LL;
        // The rows rest on a delay of 5 seconds: 5 * 16000 = 80000 bytes back from 200000.
        QTest::newRow("steps back") << 200000LL << 16000 << 120000LL;
        // 5 * 500000000 is 2500000000, more than a 32-bit int can hold, so the product has to be
        // formed in 64 bits.
        QTest::newRow("delay beyond 32 bits") << 3000000000LL << 500000000 << 500000000LL;
    }

    void positionWithArrearge()
    {
        QFETCH(qint64, position);
        QFETCH(int, byteRate);
        QFETCH(qint64, expected);
        QCOMPARE(m_helper.GetPositionWithArrearge(position, byteRate, CommonConstants::ARREAGE_LENGTH_IN_SECONDS),
                 expected);
    }

    void tempFileName_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        // A name is a tilde, a part that depends on the format, a dash and the second argument
        // unchanged.
        QTest::newRow("MP3") << "MP3"
                             << "~bXAz-6f1c";
        QTest::newRow("AAC") << "AAC"
                             << "~YWFj-6f1c";
        QTest::newRow("AACP") << "AACP"
                              << "~YWFjcA==-6f1c";
        QTest::newRow("WAV") << "WAV"
                             << "~d2F2-6f1c";
        QTest::newRow("IDLING") << "IDLING"
                                << "~aWRsaW5n-6f1c";
        // CONTINUE shares its name with IDLING, so the two cannot be told apart by the file name.
        QTest::newRow("CONTINUE") << "CONTINUE"
                                  << "~aWRsaW5n-6f1c";
        QTest::newRow("MP4") << "MP4"
                             << "";
        // Formats are matched with their case, and an unknown one gives an empty name instead of
        // an exception.
        QTest::newRow("lower case") << "mp3"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void tempFileName()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const QString name = m_helper.GetTempFileName(format, QStringLiteral("6f1c"));
        QCOMPARE(name, expected);
        // QCOMPARE treats a null string as equal to an empty one, so this extra check is needed to
        // tell them apart.
        QVERIFY(!name.isNull());
    }
};

CORVANE_TEST_MAIN(TestRecordHelper)
#include "tst_RecordHelper.moc"
