/*
 * Checks the stream position record, with most weight on byte counts that do not fit in 32 bits.
 * It also fixes the default text, a full round trip, and how numbers given as text are read or
 * refused.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/RecordChecks.h"
#include "types/Xmpp/XmppPosition.h"

using namespace Corvane::Types::Json;
using Corvane::Types::Xmpp::XmppPosition;

class TestXmppPosition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsWrittenWhole()
    {
        QCOMPARE(serialize(XmppPosition()).value(),
                 QByteArray("{\"TYPE\":0,\"bytecount\":0,\"bytecountLocal\":0,\"characteristicSequence\":null,"
                            "\"sequenceOffset\":0}"));
    }

    void roundTrip()
    {
        XmppPosition position;
        position.TYPE = 12;
        // Above 2^32 (4294967296), so a count cut to 32 bits, signed or not, would come back
        // changed.
        position.bytecount = 5'000'000'000;
        position.bytecountLocal = -3;
        position.characteristicSequence = QStringLiteral("AAEC/w==");
        position.sequenceOffset = 417;
        Corvane::Tests::checkRoundTrip(position);
    }

    // A long recording passes 2^31 stream bytes; its track events must still read.
    void byteCountBeyond32Bits_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("bytecount");
        // The largest signed 32-bit value; the next row is one more and would overflow it.
        QTest::newRow("in 32-bit range") << QByteArray("2147483647") << qint64(2147483647);
        QTest::newRow("2^31") << QByteArray("2147483648") << qint64(2147483648);
        // 320 kbit/s is 40000 bytes a second, and 15 hours are 54000 seconds: 40000 * 54000 =
        // 2160000000.
        QTest::newRow("15 hours at 320 kbit/s") << QByteArray("2160000000") << qint64(2160000000);
        QTest::newRow("as text") << QByteArray("\"6000000000\"") << qint64(6000000000);
    }

    void byteCountBeyond32Bits()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, bytecount);
        // TYPE is sent as the text "3" in each row, so number parsing from text is covered for
        // both members.
        const auto read = deserialize<XmppPosition>("{\"bytecount\":" + value + ",\"TYPE\":\"3\"}");
        QVERIFY(read.ok());
        QCOMPARE(read.value()->bytecount, bytecount);
        QCOMPARE(read.value()->TYPE, 3);
        // Even a count that arrived as text is written back as a bare number without quotes.
        QVERIFY(serialize(read.value()).value().contains("\"bytecount\":" + QByteArray::number(bytecount) + ","));
    }

    void typeMustBeANumber()
    {
        const auto read = deserialize<XmppPosition>(QByteArrayView("{\"TYPE\":\"begin\"}"));
        QVERIFY(!read.ok());
        // Text is accepted for a number only if it parses as one; "begin" fails and the error
        // names the member.
        QCOMPARE(read.error().code(), ErrorCode::BadNumber);
        QCOMPARE(read.error().member(), QStringLiteral("TYPE"));
    }
};

CORVANE_TEST_MAIN(TestXmppPosition)
#include "tst_XmppPosition.moc"
