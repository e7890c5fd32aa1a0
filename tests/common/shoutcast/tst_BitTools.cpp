/*
 * Checks the helpers that search for a byte pattern, with or without a mask, read a bit field and
 * turn four sync-safe bytes into an int. Good input is compared by value. Bad input goes through
 * failureOf(), which turns the exception into a Failure and its message, so the rows fix both the
 * kind of error and its exact text. Many rows rely on QByteArray() being null while QByteArray("")
 * is empty but not null.
 */
#include "common/shoutcast/BitTools.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

#include <stdexcept>

using Corvane::Common::ShoutCast::BitTools;

namespace {

// None means that the call returned. Null and Invalid both arrive as std::invalid_argument and
// differ only in the message.
enum class Failure { None, Null, Invalid, Range };

// Runs call and names the kind of error it throws, with its message.
template <typename Call> std::pair<Failure, QString> failureOf(Call call)
{
    try {
        // The two caught types are siblings under std::logic_error, so the order of the handlers
        // does not matter. Other exceptions pass through.
        call();
    } catch (const std::out_of_range& e) {
        return {Failure::Range, QString::fromUtf8(e.what())};
    } catch (const std::invalid_argument& e) {
        const QString message = QString::fromUtf8(e.what());
        // The ending is the only mark of a null argument, so rewording that message in BitTools
        // turns Null into Invalid here.
        return {message.endsWith(QLatin1String("must not be null")) ? Failure::Null : Failure::Invalid, message};
    }
    return {Failure::None, QString()};
}

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

} // namespace

// Lets addColumn and QFETCH carry a Failure. It has to stand at global scope, before the first use
// as a column type.
Q_DECLARE_METATYPE(Failure)

class TestBitTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findBytePattern_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // The try at 0 fails on the second byte, which is itself the start of the match. The
        // search must go on at 1, not behind the bytes already compared.
        QTest::newRow("match inside a partial match") << hex("0a0a0b") << hex("0a0b") << 0 << 1;
        QTest::newRow("longer partial overlap") << hex("0a0a0a0b") << hex("0a0a0b") << 0 << 1;
        // 01 02 01 matches at 0, then 02 stands where 03 is wanted. The match at 2 overlaps that
        // attempt, so skipping the three matched bytes would miss it.
        QTest::newRow("periodic pattern") << hex("0102010201030000") << hex("01020103") << 0 << 2;
        QTest::newRow("after a leading byte") << hex("000a0b") << hex("0a0b") << 0 << 1;
        QTest::newRow("at the very end") << hex("0000000a0b") << hex("0a0b") << 0 << 3;
        QTest::newRow("at the start") << hex("0a0b00") << hex("0a0b") << 0 << 0;
        // The result counts from the start of data, not from the start index: 3, not 2.
        QTest::newRow("start index skips an earlier match") << hex("0a0b000a0b") << hex("0a0b") << 1 << 3;
        QTest::newRow("only a prefix at the end") << hex("00000a") << hex("0a0b") << 0 << -1;
        QTest::newRow("absent") << hex("01020304") << hex("0a0b") << 0 << -1;
        QTest::newRow("pattern longer than data") << hex("0a") << hex("0a0b") << 0 << -1;
        // An empty pattern counts as not found instead of matching at the start index.
        QTest::newRow("empty pattern") << hex("0a0b") << QByteArray("") << 0 << -1;
        // Start 7 lies outside, but empty data gives -1 first. FindBitPattern is stricter and
        // throws for a start outside its data.
        QTest::newRow("empty data, start not checked") << QByteArray("") << hex("0a") << 7 << -1;
    }

    void findBytePattern()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, pattern);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(BitTools::FindBytePattern(data, pattern, start), expected);
    }

    void findBitPatternUsesTheMask_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        QTest::newRow("sync with low nibble set") << hex("00fff1") << 0 << 1;
        // FF 0F and FF E0 both fail on the high nibble of the second byte; FF F9 at 4 passes,
        // since its low nibble is ignored.
        QTest::newRow("high nibble must be F") << hex("ff0fffe0fff9") << 0 << 4;
        QTest::newRow("second byte mismatches") << hex("ff00fff2") << 0 << 2;
        QTest::newRow("from a start index") << hex("fff1fff1") << 1 << 2;
    }

    void findBitPatternUsesTheMask()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, start);
        QFETCH(int, expected);
        const QByteArray sync = hex("fff0");
        // The pattern serves as its own mask: the first byte must match whole, the second only in
        // its high nibble.
        QCOMPARE(BitTools::FindBitPattern(data, sync, sync, start), expected);
        QCOMPARE(BitTools::FindBitPattern(data, sync, hex("ff")), -1); // mask of another length
    }

    void findBitPatternRejectsBadArguments_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<int>("start");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        const QByteArray some = hex("0a0b");
        // Null data also has no valid start index, so expecting Null here means that the null
        // check comes before the range check.
        QTest::newRow("null data") << QByteArray() << some << some << 0 << Failure::Null << "data must not be null";
        QTest::newRow("null pattern") << some << QByteArray() << some << 0 << Failure::Null
                                      << "pattern must not be null";
        QTest::newRow("null mask") << some << some << QByteArray() << 0 << Failure::Null << "mask must not be null";
        // The length itself, 2, is already out of range; it is not taken as an empty search that
        // gives -1.
        QTest::newRow("start at the end") << some << hex("0a") << hex("ff") << 2 << Failure::Range
                                          << "Start index must be in the range [0,data.Length-1]";
        QTest::newRow("negative start") << some << hex("0a") << hex("ff") << -1 << Failure::Range
                                        << "Start index must be in the range [0,data.Length-1]";
    }

    void findBitPatternRejectsBadArguments()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, mask);
        QFETCH(int, start);
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        const auto [kind, text] = failureOf([&] { BitTools::FindBitPattern(data, pattern, mask, start); });
        QCOMPARE(kind, failure);
        QCOMPARE(text, message);
    }

    void maskBits_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("firstBit");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expected");
        // Bits count from the top bit of byte 0, so bit 12 opens the low nibble of the second
        // byte.
        QTest::newRow("low nibble of the second byte") << hex("fff1") << 12 << 4 << 1;
        QTest::newRow("first twelve bits") << hex("fff1") << 0 << 12 << 0xFFF;
        QTest::newRow("one bit") << hex("40") << 1 << 1 << 1;
        // Takes the last bit of 01, all eight of FF and the top bit of 80: ten ones.
        QTest::newRow("across three bytes") << hex("01ff80") << 7 << 10 << 0x3FF;
        // Bits 4 to 35 touch five bytes, 40 bits in all, more than fits an int while gathering
        // them. The 32 ones come out as -1.
        QTest::newRow("32 bits over five bytes") << hex("0fffffffff") << 4 << 32 << -1;
        QTest::newRow("32 bits with the top bit set") << hex("80000001") << 0 << 32 << int(0x80000001u);
        // Bits 30 to 42 are 00 from the end of 80, then 17, then 001 from the top of 20: 0x17 * 8
        // + 1 = 185 = 0xB9.
        QTest::newRow("adts frame length") << hex("fff15080172000") << 30 << 13 << 0xB9;
    }

    void maskBits()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, firstBit);
        QFETCH(int, size);
        QFETCH(int, expected);
        QCOMPARE(BitTools::MaskBits(data, firstBit, size), expected);
    }

    void maskBitsRejectsBadArguments_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("firstBit");
        QTest::addColumn<int>("size");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        const QString tooSmall = "data array, firstBit, or maskSize are too small";
        QTest::newRow("null") << QByteArray() << 0 << 1 << Failure::Null << "data must not be null";
        // Empty is not null, so the kind is Invalid and the message speaks of size.
        QTest::newRow("empty") << QByteArray("") << 0 << 1 << Failure::Invalid << tooSmall;
        QTest::newRow("negative first bit") << hex("ff") << -1 << 1 << Failure::Invalid << tooSmall;
        QTest::newRow("zero size") << hex("ff") << 0 << 0 << Failure::Invalid << tooSmall;
        // Bits 9 to 16 are asked for, but two bytes end at bit 15.
        QTest::newRow("past the end") << hex("ffff") << 9 << 8 << Failure::Invalid
                                      << "Attempting to mask outside of the data array";
        // Adding 8 to this first bit does not fit an int, and the bounds check must still refuse
        // it.
        QTest::newRow("huge first bit") << hex("ffff") << 0x7fffffff << 8 << Failure::Invalid
                                        << "Attempting to mask outside of the data array";
        // Five bytes do hold 33 bits, so the width alone is the reason.
        QTest::newRow("wider than an int")
            << hex("ffffffffff") << 0 << 33 << Failure::Invalid << "maskSize is larger than an integer";
    }

    void maskBitsRejectsBadArguments()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, firstBit);
        QFETCH(int, size);
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        const auto [kind, text] = failureOf([&] { BitTools::MaskBits(data, firstBit, size); });
        QCOMPARE(kind, failure);
        QCOMPARE(text, message);
    }

    void convertSyncSafe_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // Each byte carries 7 bits, highest first: 2 * 128 + 1 = 257.
        QTest::newRow("257") << hex("00000201") << 0 << 257;
        QTest::newRow("from an offset") << hex("ff00000201") << 1 << 257;
        QTest::newRow("largest") << hex("7f7f7f7f") << 0 << 0x0FFFFFFF;
        // A set top bit is shifted along with the rest: 0x80 << 21 is 0x10000000, one more than
        // the largest proper value above.
        QTest::newRow("bytes are not masked") << hex("80000000") << 0 << (0x80 << 21);
    }

    void convertSyncSafe()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(BitTools::ConvertSyncSafeToInt32(data, start), expected);
    }

    void convertSyncSafeRejectsBadArguments_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("start");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("null") << QByteArray() << 0 << Failure::Null << "syncSafeData must not be null";
        QTest::newRow("start outside") << hex("00000201") << 4 << Failure::Range
                                       << "startIndex is outside of the syncSafeData array";
        QTest::newRow("negative start") << hex("00000201") << -1 << Failure::Range
                                        << "startIndex is outside of the syncSafeData array";
        // The array size is judged apart from the start index: three bytes are Invalid even from
        // 0, while four bytes read from 1 leave only three and give Range.
        QTest::newRow("shorter than an int")
            << hex("000002") << 0 << Failure::Invalid << "syncSafeData array is smaller than an integer(4 bytes)";
        QTest::newRow("too close to the end")
            << hex("00000201") << 1 << Failure::Range << "This startIndex is too close to the end of the data array";
    }

    void convertSyncSafeRejectsBadArguments()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, start);
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        const auto [kind, text] = failureOf([&] { BitTools::ConvertSyncSafeToInt32(data, start); });
        QCOMPARE(kind, failure);
        QCOMPARE(text, message);
    }
};

CORVANE_TEST_MAIN(TestBitTools)
#include "tst_BitTools.moc"
