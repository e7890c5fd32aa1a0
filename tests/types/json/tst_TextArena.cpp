#include "tests/helpers/TestMain.h"
#include "tests/types/json/ProbeRecords.h"
#include "types/json/Cursor.h"
#include "types/json/TextArena.h"

#include <QTest>

#include <string_view>

using namespace Corvane::Types::Json;
using Corvane::Tests::Probe::Probe;

namespace {

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

// The texts of one read live side by side in shared blocks.
QList<QString> textsOf(TextArena& arena, const QList<QByteArray>& utf8)
{
    QList<QString> texts;
    for (const QByteArray& text : utf8)
        texts.append(arena.text(view(text)));
    return texts;
}

} // namespace

// Texts that a read keeps: decoded as QString::fromUtf8 does (and as the text decoding of
// error details does), each an independent QString although they share memory.
class TestTextArena : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("text");
        QTest::newRow("short ASCII") << QByteArray("RadioStream") << QStringLiteral("RadioStream");
        QTest::newRow("ASCII of a block and a bit")
            << QByteArray("https://img.example.org/logos/7/300x300.png")
            << QStringLiteral("https://img.example.org/logos/7/300x300.png");
        QTest::newRow("ASCII of exactly 16") << QByteArray("0123456789abcdef") << QStringLiteral("0123456789abcdef");
        QTest::newRow("non-ASCII at the end of a block")
            << QByteArray("0123456789abcde\xC3\xA9") << QStringLiteral("0123456789abcde\u00e9");
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xC3\x96sterreich \xE2\x80\x93 \xF0\x9F\x8E\xB5")
            << QString::fromUtf16(u"\u00d6sterreich \u2013 \U0001F3B5");
        QTest::newRow("byte order mark at the start is kept") << QByteArray("\xEF\xBB\xBFx") << QString(QChar(0xFEFF)) + QLatin1Char('x');
        QTest::newRow("byte order mark inside is kept")
            << QByteArray("x\xEF\xBB\xBF") << QString::fromUtf16(u"x\ufeff");
        QTest::newRow("bad sequence") << QByteArray("a\xC3(b") << QString::fromUtf16(u"a\ufffd(b");
        QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << QString::fromUtf16(u"\ufffd\ufffd");
        QTest::newRow("cut off at the end") << QByteArray("ab\xE2\x80") << QString::fromUtf16(u"ab\ufffd\ufffd");
        QTest::newRow("lone surrogate in generalized form")
            << QByteArray("a\xED\xA0\x80z") << QString(QLatin1Char('a')) + QChar(0xD800) + QLatin1Char('z');
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }

    void decoding()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, text);
        QCOMPARE(decodeText(view(utf8)), text);
        TextArena arena(utf8.size() + 1);
        const QString kept = arena.text(view(utf8));
        QCOMPARE(kept, text);
        // Text handed to C and Qt APIs that read up to the terminator.
        QCOMPARE(int(kept.utf16()[kept.size()]), 0);
    }

    void emptyTextIsNotNull()
    {
        TextArena arena(0);
        QVERIFY(!arena.text(std::string_view("", 0)).isNull());
        QVERIFY(arena.text(std::string_view("", 0)).isEmpty());
        QVERIFY(!decodeText(std::string_view("", 0)).isNull());
        QVERIFY(decodeText(std::string_view()).isNull());
    }

    // A change to one text leaves its neighbours in the block alone, and texts outlive
    // the arena and each other.
    void textsAreIndependent()
    {
        QList<QString> texts;
        {
            TextArena arena(1 << 20);
            texts = textsOf(arena, {"first", "second", "third"});
        }
        texts[0].append(QStringLiteral(" and more, far beyond the room of its slice"));
        texts[1].replace(0, 1, QStringLiteral("S"));
        QCOMPARE(texts[0], QStringLiteral("first and more, far beyond the room of its slice"));
        QCOMPARE(texts[1], QStringLiteral("Second"));
        QCOMPARE(texts[2], QStringLiteral("third"));
        texts.removeFirst();
        texts.removeFirst();
        // The last holder of a block may change its text in place.
        texts[0].append(QLatin1Char('!'));
        QCOMPARE(texts[0], QStringLiteral("third!"));
    }

    // More texts than one block holds, and a text larger than a block.
    void manyBlocks()
    {
        const QByteArray large(20000, 'x');
        QList<QByteArray> utf8;
        for (int i = 0; i < 3000; ++i)
            utf8.append("text number " + QByteArray::number(i));
        utf8.insert(1500, large);
        QList<QString> texts;
        {
            TextArena arena(1 << 20);
            texts = textsOf(arena, utf8);
        }
        QCOMPARE(texts.size(), utf8.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(texts[i], QString::fromLatin1(utf8[i]));
    }

    // A copy (a cursor kept at a place and read later) fills blocks of its own.
    void copiesFillTheirOwnBlocks()
    {
        TextArena arena(1 << 10);
        const QString before = arena.text("one");
        TextArena copy(arena);
        const QString fromCopy = copy.text("two");
        const QString after = arena.text("three");
        QCOMPARE(before, QStringLiteral("one"));
        QCOMPARE(fromCopy, QStringLiteral("two"));
        QCOMPARE(after, QStringLiteral("three"));
        copy = arena;
        QCOMPARE(copy.text("four"), QStringLiteral("four"));
        QCOMPARE(after, QStringLiteral("three"));
    }

    // The records of a read keep their texts after the read and after one another.
    void readRecordsKeepTheirTexts()
    {
        const auto read = deserialize<Probe>(QByteArrayView(
            "{\"s\":\"caf\\u00e9 \\/ bar\",\"ts\":[\"a\",\"\",null,12,true,\"\\ud800\"]}"));
        QVERIFY(read.ok());
        std::shared_ptr<Probe> probe = read.value();
        QStringList list = *probe->ts;
        probe.reset();
        QCOMPARE(list.size(), 6);
        QCOMPARE(list[0], QStringLiteral("a"));
        QVERIFY(!list[1].isNull());
        QVERIFY(list[1].isEmpty());
        QVERIFY(list[2].isNull());
        QCOMPARE(list[3], QStringLiteral("12"));
        QCOMPARE(list[4], QStringLiteral("true"));
        QCOMPARE(list[5], QString(QChar(0xD800)));
        list[0].append(QStringLiteral("bc"));
        QCOMPARE(list[0], QStringLiteral("abc"));
        QCOMPARE(list[3], QStringLiteral("12"));
    }
};

CORVANE_TEST_MAIN(TestTextArena)
#include "tst_TextArena.moc"
