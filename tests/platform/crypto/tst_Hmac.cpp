/*
 * Pins the HMAC, Base64 and hex helpers to fixed inputs and known answers. A function ending in
 * _data fills a table, and Qt Test then runs the function of the same name without that ending
 * once for each row. The HMAC tests compare digests through Hex::encode, so a broken hex encoder
 * would fail them too; the hex test checks that encoder by itself.
 */
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using namespace Corvane::Platform;

namespace {
// QByteArray takes the size first and the fill byte second, the reverse of the order used here.
QByteArray repeated(char byte, int count) { return QByteArray(count, byte); }
// The bytes 0x01 to 0x19 in rising order, 25 in all; starting at 1 keeps a zero byte out of the
// key.
QByteArray key25()
{
    QByteArray key;
    for (int i = 1; i <= 25; ++i)
        key.append(static_cast<char>(i));
    return key;
}
} // namespace

class TestHmac : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sha1Vectors_data()
    {
        // QFETCH looks columns up by these names and types, so a change here has to be made in
        // sha1Vectors() as well. The values streamed into a row fill the columns in the order they
        // are added.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        // RFC 2202, section 3.
        QTest::newRow("1") << repeated('\x0b', 20) << QByteArray("Hi There")
                           << "b617318655057264e28bc0b6fb378c8ef146be00";
        QTest::newRow("2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                           << "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79";
        QTest::newRow("3") << repeated('\xaa', 20) << repeated('\xdd', 50)
                           << "125d7342b9ac11cd91a39af48aa17b4f63f175d3";
        QTest::newRow("4") << key25() << repeated('\xcd', 50) << "4c9007f4026250c6bc8414f9bf50c86c2d7235da";
        QTest::newRow("5") << repeated('\x0c', 20) << QByteArray("Test With Truncation")
                           << "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04";
        // A key of 80 bytes exceeds SHA-1's 64-byte block, so HMAC first replaces it by its
        // 20-byte digest. The rows above have keys shorter than a block and don't reach that step.
        QTest::newRow("6") << repeated('\xaa', 80)
                           << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
                           << "aa4ae5e15272d00e95705637ce8a3b55ed402112";
        // Key and data both exceed 64 bytes here, so the inner hash also runs over more than one
        // block of message.
        QTest::newRow("7") << repeated('\xaa', 80)
                           << QByteArray("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data")
                           << "e8e99d0f45237d786d6bbaa7965c7808bbff1a91";
    }
    void sha1Vectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        // The expected strings are lower case and the comparison is exact, so the encoder has to
        // write lower-case digits.
        QCOMPARE(Hex::encode(Hmac::sha1(key, data)), expected);
    }

    void sha256Vectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        // RFC 4231, section 4 (case 5 is a truncated output and left out).
        QTest::newRow("1") << repeated('\x0b', 20) << QByteArray("Hi There")
                           << "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7";
        QTest::newRow("2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                           << "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
        QTest::newRow("3") << repeated('\xaa', 20) << repeated('\xdd', 50)
                           << "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe";
        QTest::newRow("4") << key25() << repeated('\xcd', 50)
                           << "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b";
        // SHA-256 has a 64-byte block too; the 131-byte key is cut down to a 32-byte digest before
        // use.
        QTest::newRow("6") << repeated('\xaa', 131)
                           << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
                           << "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54";
        QTest::newRow("7") << repeated('\xaa', 131)
                           << QByteArray("This is a test using a larger than block-size key and a larger than "
                                         "block-size data. The key needs to be hashed before being used by the "
                                         "HMAC algorithm.")
                           << "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2";
    }
    void sha256Vectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        QCOMPARE(Hex::encode(Hmac::sha256(key, data)), expected);
    }

    void base64Strict_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        // Four bytes are 32 bits, which need six characters; two pads fill the second group of
        // four.
        QTest::newRow("padded two") << "SmVmZQ==" << true << QByteArray("Jefe");
        // Five bytes are 40 bits, which need seven characters and so one pad.
        QTest::newRow("padded one") << "SmVmZTE=" << true << QByteArray("Jefe1");
        QTest::newRow("no padding needed") << "SmVm" << true << QByteArray("Jef");
        // Empty text is valid: the result holds an empty array, which is not the same as holding
        // no value.
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("missing padding") << "SmVmZQ" << false << QByteArray();
        QTest::newRow("url alphabet") << "SmV-ZQ==" << false << QByteArray();
        // Eight characters long, so a check of the length alone would let the blank through; the
        // next row is built the same way.
        QTest::newRow("blank inside") << "SmVm ZQ=" << false << QByteArray();
        QTest::newRow("padding inside") << "Sm=mZQ==" << false << QByteArray();
        QTest::newRow("three pads") << "Sm===" << false << QByteArray();
    }
    void base64Strict()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const auto decoded = Base64::decodeStrict(text);
        QCOMPARE(decoded.has_value(), valid);
        // Rows marked invalid hold no value to dereference. For the others the comparison above
        // has already returned from the test if the value is missing.
        if (valid) {
            QCOMPARE(*decoded, bytes);
            // Encoding has to give back the very same text, padding included.
            QCOMPARE(Base64::encode(bytes), text);
        }
    }

    void hexRoundTripAndRejects()
    {
        // The explicit length is needed because the data starts with a zero byte; without it the
        // array would end there and be empty.
        QCOMPARE(Hex::encode(QByteArray("\x00\xab\xff", 3)), QStringLiteral("00abff"));
        // Decoding accepts upper and lower case mixed, although encoding writes lower case.
        QCOMPARE(Hex::decode(QStringLiteral("00ABff")), std::optional<QByteArray>(QByteArray("\x00\xab\xff", 3)));
        // Three digits leave half a byte over; the next line has an even length but a character
        // that is no hex digit.
        QVERIFY(!Hex::decode(QStringLiteral("abc")));
        QVERIFY(!Hex::decode(QStringLiteral("0g")));
    }
};

CORVANE_TEST_MAIN(TestHmac)
#include "tst_Hmac.moc"
