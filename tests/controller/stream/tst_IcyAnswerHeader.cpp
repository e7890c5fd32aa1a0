/*
 * Checks how the raw answer header of a stream server becomes text. The data function lists pairs
 * of raw bytes and expected string, and Qt Test runs the check once per row. A line of the text
 * ends in a bare line feed, whether the server sent CRLF or LF.
 */
#include "controller/stream/IcyAnswerHeader.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Controller::Stream::IcyAnswerHeader;

class TestIcyAnswerHeader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Servers declare no encoding and may send each field in another one: every line is read
    // as UTF-8 when it is valid UTF-8, else as ISO-8859-1.
    void decodesEachLineOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin-1 name") << QByteArray("ICY 200 OK\r\nicy-name:Caf\xe9 Radio")
                                      << QStringLiteral("ICY 200 OK\nicy-name:Caf\u00e9 Radio");
        QTest::newRow("UTF-8 name") << QByteArray("ICY 200 OK\r\nicy-name:Caf\xc3\xa9 Radio")
                                    << QStringLiteral("ICY 200 OK\nicy-name:Caf\u00e9 Radio");
        // The lone 0xE9 makes the name line invalid UTF-8 while the genre line is valid, so one
        // decision for the whole header would garble one of the two.
        QTest::newRow("Latin-1 name beside a UTF-8 genre")
            << QByteArray("ICY 200 OK\r\nicy-name:Caf\xe9 Radio\r\nicy-genre:\xc3\xa9t\xc3\xa9")
            << QStringLiteral("ICY 200 OK\nicy-name:Caf\u00e9 Radio\nicy-genre:\u00e9t\u00e9");
        QTest::newRow("bare line feeds") << QByteArray("ICY 200 OK\nicy-name:A\nicy-br:128")
                                         << QStringLiteral("ICY 200 OK\nicy-name:A\nicy-br:128");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decodesEachLineOnItsOwn()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, text);
        QCOMPARE(IcyAnswerHeader(raw).text(), text);
    }
};

CORVANE_TEST_MAIN(TestIcyAnswerHeader)
#include "tst_IcyAnswerHeader.moc"
