/*
 * Checks both directions of text escaping, character by character. Writing is tested on a bare
 * Writer, without a record around the text. Reading places a JSON string in the member s of Probe,
 * compares the decoded text and then writes it again, because one text can have several JSON forms
 * but the writer produces just one of them.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/json/ProbeRecords.h"

#include <QTest>

using namespace Corvane::Types::Json;
using Corvane::Tests::Probe::Probe;

// How texts are escaped on writing and unescaped on reading.
class TestEscaping : public QObject {
    Q_OBJECT

private:
    // Yields the JSON form of one text with its quotes, or null without quotes for a null QString.
    static QByteArray writtenText(const QString& text)
    {
        QByteArray out;
        Writer(out).text(text);
        return out;
    }

private Q_SLOTS:
    void writing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("null") << QString() << QByteArray("null");
        // A QStringLiteral without characters is empty but not null, so it must give a pair of
        // quotes.
        QTest::newRow("empty") << QStringLiteral("") << QByteArray("\"\"");
        QTest::newRow("solidus") << QStringLiteral("a/b") << QByteArray("\"a\\/b\"");
        QTest::newRow("quote and backslash") << QStringLiteral("\"\\") << QByteArray("\"\\\"\\\\\"");
        QTest::newRow("short escapes") << QStringLiteral("\b\t\n\f\r") << QByteArray("\"\\b\\t\\n\\f\\r\"");
        QTest::newRow("other C0") << QString(QChar(0x01)) + QChar(0x1F) + QChar(0x00)
                                  << QByteArray("\"\\u0001\\u001f\\u0000\"");
        QTest::newRow("DEL as is") << QString(QChar(0x7F)) << QByteArray("\"\x7f\"");
        // U+0085 is escaped although DEL, just before it in the table, is not.
        QTest::newRow("NEL") << QString(QChar(0x85)) << QByteArray("\"\\u0085\"");
        QTest::newRow("e acute as is") << QString(QChar(0xE9)) << QByteArray("\"\xc3\xa9\"");
        QTest::newRow("line and paragraph separators")
            << QString(QChar(0x2028)) + QChar(0x2029) << QByteArray("\"\\u2028\\u2029\"");
        QTest::newRow("euro as is") << QString(QChar(0x20AC)) << QByteArray("\"\xe2\x82\xac\"");
        QTest::newRow("FFFD as is") << QString(QChar(0xFFFD)) << QByteArray("\"\xef\xbf\xbd\"");
        // Marks the boundary: U+FFFD is still written as plain UTF-8, the two code units above it
        // are escaped.
        QTest::newRow("FFFE and FFFF") << QString(QChar(0xFFFE)) + QChar(0xFFFF) << QByteArray("\"\\ufffe\\uffff\"");
        // Written as two UTF-16 escapes: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D
        // give d83d and whose lower ten bits 0x200 give de00.
        QTest::newRow("outside the basic plane")
            << QString::fromUcs4(U"\U0001F600") << QByteArray("\"\\ud83d\\ude00\"");
        // Half a pair has no valid UTF-8 form, so the escape is what preserves it.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << QByteArray("\"\\ud800\"");
        QTest::newRow("lone low surrogate") << QString(QChar(0xDFFF)) << QByteArray("\"\\udfff\"");
    }

    void writing()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(writtenText(text), written);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("writtenBack");

        QTest::newRow("escaped solidus") << QByteArray("\"a\\/b\"") << QStringLiteral("a/b") << QByteArray("\"a\\/b\"");
        // The expected literal is split because a hex escape in C++ takes in all hex digits that
        // follow, and "A" is one.
        QTest::newRow("unicode escape") << QByteArray("\"\\u00e9\\u0041\"") << QStringLiteral("\u00e9A")
                                        << QByteArray("\"\xc3\xa9"
                                                      "A\"");
        // Hex digits are read in upper case too, but written back in lower case.
        QTest::newRow("pair") << QByteArray("\"\\uD83D\\uDE00\"") << QString::fromUcs4(U"\U0001F600")
                              << QByteArray("\"\\ud83d\\ude00\"");
        QTest::newRow("raw four-byte UTF-8") << QByteArray("\"\xf0\x9f\x98\x80\"") << QString::fromUcs4(U"\U0001F600")
                                             << QByteArray("\"\\ud83d\\ude00\"");
        QTest::newRow("lone high") << QByteArray("\"a\\ud800b\"") << QStringLiteral("a") + QChar(0xD800) + u'b'
                                   << QByteArray("\"a\\ud800b\"");
        QTest::newRow("lone high at the end")
            << QByteArray("\"\\uD800\"") << QString(QChar(0xD800)) << QByteArray("\"\\ud800\"");
        // The escape after the high surrogate is no low one, so nothing is joined: the surrogate
        // stays alone and "A" is kept.
        QTest::newRow("high before a plain escape")
            << QByteArray("\"\\ud800\\u0041\"") << QString(QChar(0xD800)) + u'A' << QByteArray("\"\\ud800A\"");
        QTest::newRow("lone low") << QByteArray("\"\\udc00x\"") << QString(QChar(0xDC00)) + u'x'
                                  << QByteArray("\"\\udc00x\"");
        QTest::newRow("reversed pair") << QByteArray("\"\\udc00\\ud800\"") << QString(QChar(0xDC00)) + QChar(0xD800)
                                       << QByteArray("\"\\udc00\\ud800\"");
        // The first high surrogate must not use up the second, which forms a pair with the low one
        // after it.
        QTest::newRow("two highs then a pair")
            << QByteArray("\"\\ud800\\ud83d\\ude00\"") << QString(QChar(0xD800)) + QString::fromUcs4(U"\U0001F600")
            << QByteArray("\"\\ud800\\ud83d\\ude00\"");
        // The first backslash escapes the second, so "ud800" is plain text and no surrogate
        // arises.
        QTest::newRow("escaped backslash before u")
            << QByteArray("\"\\\\ud800\"") << QStringLiteral("\\ud800") << QByteArray("\"\\\\ud800\"");
        // The byte 0xFF never occurs in UTF-8. It is replaced by U+FFFD instead of failing the
        // read, so the original byte is lost on writing back.
        QTest::newRow("invalid UTF-8 replaced") << QByteArray("\"a\xff"
                                                              "b\"")
                                                << QStringLiteral("a\uFFFDb")
                                                << QByteArray("\"a\xef\xbf\xbd"
                                                              "b\"");
    }

    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(QByteArray, writtenBack);

        const auto read = deserialize<Probe>("{\"s\":" + json + "}");
        QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().message()));
        QCOMPARE(read.value()->s, text);
        QCOMPARE(writtenText(read.value()->s), writtenBack);
    }

    void keysAreUnescapedBeforeMatching()
    {
        const auto read = deserialize<Probe>(QByteArrayView("{\"\\u0073\":\"x\"}"));
        QVERIFY(read.ok());
        QCOMPARE(read.value()->s, QStringLiteral("x"));
    }
};

CORVANE_TEST_MAIN(TestEscaping)
#include "tst_Escaping.moc"
