/*
 * Checks how RequestTarget::Encode turns an address held as a QString into the bytes to send. One
 * table pairs inputs with expected bytes, and two slots run over it: one encodes the input column,
 * the other feeds the expected bytes back in and wants them unchanged. A new row therefore has to
 * hold for both passes.
 */
#include "api/requests/RequestTarget.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Api::Requests::RequestTarget;

class TestRequestTarget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encode_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("wire");
        const QString origin = QStringLiteral("https://api.test.com:4443");
        QTest::newRow("ordinary address unchanged")
            << origin + "/3.0/s/broadcast/common/view/st-1?resource=radio&_dc=1"
            << QByteArray("https://api.test.com:4443/3.0/s/broadcast/common/view/st-1?resource=radio&_dc=1");
        QTest::newRow("bar and braces encoded")
            << origin + "/v/st|1{2}" << QByteArray("https://api.test.com:4443/v/st%7C1%7B2%7D");
        QTest::newRow("bare percent encoded") << origin + "/v/100%" << QByteArray("https://api.test.com:4443/v/100%25");
        // A percent sign counts as an escape only with two hex digits after it. Here one digit
        // follows, so the sign becomes %25 and x%4 turns into x%254.
        QTest::newRow("percent before one hex digit encoded")
            << origin + "/v/x%4" << QByteArray("https://api.test.com:4443/v/x%254");
        QTest::newRow("percent before non-hex encoded")
            << origin + "/v/%zz" << QByteArray("https://api.test.com:4443/v/%25zz");
        // Upper case applies to the escapes Encode adds; those already in the address keep their
        // letters.
        QTest::newRow("escapes kept with their letter case")
            << origin + "/v/a%c3%a4?q=%C3%A4" << QByteArray("https://api.test.com:4443/v/a%c3%a4?q=%C3%A4");
        QTest::newRow("quote, caret, backtick, angle brackets encoded")
            << origin + "/v/a\"^`<>" << QByteArray("https://api.test.com:4443/v/a%22%5E%60%3C%3E");
        QTest::newRow("backslash and square brackets encoded")
            << origin + "/v/a\\[1]" << QByteArray("https://api.test.com:4443/v/a%5C%5B1%5D");
        // The hash is data here, not the start of a fragment, so it becomes %23.
        QTest::newRow("blank, tab, hash encoded")
            << origin + "/v/a b\t#" << QByteArray("https://api.test.com:4443/v/a%20b%09%23");
        QTest::newRow("non-ASCII as upper-case UTF-8")
            << origin + "/v/é☃" << QByteArray("https://api.test.com:4443/v/%C3%A9%E2%98%83");
        QTest::newRow("query punctuation kept") << origin + "/v/?a=1&b=c,d;e+f*(g)!'$:@/~"
                                                << QByteArray("https://api.test.com:4443/v/?a=1&b=c,d;e+f*(g)!'$:@/~");
        QTest::newRow("dot segments kept")
            << origin + "/v/../x/./y" << QByteArray("https://api.test.com:4443/v/../x/./y");
        // Position decides: the brackets around ::1 belong to the host and stay, those in the path
        // become %5B and %5D.
        QTest::newRow("authority left as written")
            << QStringLiteral("https://[::1]:80/v/[x]") << QByteArray("https://[::1]:80/v/%5Bx%5D");
        QTest::newRow("no path") << QStringLiteral("https://api.test.com") << QByteArray("https://api.test.com");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void encode()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, wire);
        QCOMPARE(RequestTarget::Encode(url), wire);
    }

    // The step is done once; a second pass must not encode the escapes of the first.
    void encodingTwiceChangesNothing_data() { encode_data(); }

    // The expected bytes are plain ASCII, so fromLatin1 loses nothing.
    void encodingTwiceChangesNothing()
    {
        QFETCH(QByteArray, wire);
        QCOMPARE(RequestTarget::Encode(QString::fromLatin1(wire)), wire);
    }
};

CORVANE_TEST_MAIN(TestRequestTarget)
#include "tst_RequestTarget.moc"
