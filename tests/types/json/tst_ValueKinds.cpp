/*
 * Puts single JSON values into a Probe record and checks what is read and what is written back.
 * The table in reading_data feeds reading, which wraps a value in a small object, reads it, and
 * compares either the error or the text written for that member. The tests after it look at the
 * record itself, for differences such as null against empty or local against UTC. The expected
 * date offsets rest on the time zone that initTestCase sets first.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/json/ProbeRecords.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace Corvane::Types::Json;
using Corvane::Tests::Probe::Probe;

// What each member kind accepts on reading, and how the value is written back.
class TestValueKinds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // One hour east of UTC all year round.
        qputenv("TZ", "CET-1");
        // Makes the C library take up the changed TZ. POSIX counts zone offsets westward, so CET-1
        // is UTC plus one hour, and without a second zone name there is no summer time.
        tzset();
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("error"); // -1: the read succeeds
        // The text expected right after the member's colon. Failing rows leave it empty, since
        // reading returns before it gets there.
        QTest::addColumn<QByteArray>("written");

        const int ok = -1;
        const auto row = [](const char* name, const char* member, const char* value, int error, const char* written) {
            QTest::newRow(name) << QByteArray(member) << QByteArray(value) << error << QByteArray(written);
        };
        row("int32 number", "i", "7", ok, "7");
        row("int32 text", "i", "\"7\"", ok, "7");
        // A number counts by its value, not its spelling: 70e-1 is 70 / 10 = 7 and is taken, while
        // 7.5 further down keeps a fraction and is a BadNumber.
        row("int32 7.0", "i", "7.0", ok, "7");
        row("int32 7e0", "i", "7e0", ok, "7");
        row("int32 70e-1", "i", "70e-1", ok, "7");
        row("int32 spaced text", "i", "\" +7 \"", ok, "7");
        row("int32 minimum", "i", "-2147483648", ok, "-2147483648");
        row("int32 negative", "i", "-7", ok, "-7");
        row("int32 nine digits negative", "i", "-999999999", ok, "-999999999");
        row("int32 ten digits", "i", "1000000000", ok, "1000000000");
        row("int32 text with leading zeros", "i", "\"007\"", ok, "7");
        row("int32 text minus zero", "i", "\"-0\"", ok, "0");
        row("int32 text lone minus", "i", "\"-\"", int(ErrorCode::BadNumber), "");
        row("int32 text digit and letter", "i", "\"7x\"", int(ErrorCode::BadNumber), "");
        row("int32 text high byte", "i", "\"7\u00e9\"", int(ErrorCode::BadNumber), "");
        row("int32 7.5", "i", "7.5", int(ErrorCode::BadNumber), "");
        // One more than the int32 maximum of 2147483647. The next row spells the same number with
        // an exponent and has to give the same error, not BadNumber.
        row("int32 2^31", "i", "2147483648", int(ErrorCode::OutOfRange), "");
        row("int32 2^31 as 2.147483648e9", "i", "2.147483648e9", int(ErrorCode::OutOfRange), "");
        row("int32 empty text", "i", "\"\"", int(ErrorCode::BadNumber), "");
        row("int32 word", "i", "\"seven\"", int(ErrorCode::BadNumber), "");
        row("int32 null", "i", "null", int(ErrorCode::NullValue), "");
        row("int32 true", "i", "true", int(ErrorCode::WrongKind), "");
        row("int32 object", "i", "{}", int(ErrorCode::WrongKind), "");
        row("int32 1e30", "i", "1e30", int(ErrorCode::OutOfRange), "");
        row("int64 2^31", "l", "2147483648", ok, "2147483648");
        row("int64 maximum", "l", "9223372036854775807", ok, "9223372036854775807");
        row("int64 minimum", "l", "-9223372036854775808", ok, "-9223372036854775808");
        row("int64 2^63", "l", "9223372036854775808", int(ErrorCode::OutOfRange), "");
        row("bool true", "b", "true", ok, "true");
        row("bool text false", "b", "\" false \"", ok, "false");
        // The number 1 and the text 0 pass as booleans and come back as true and false; 2 is not
        // taken as true, and the words are matched with their case.
        row("bool 1", "b", "1", ok, "true");
        row("bool text 0", "b", "\"0\"", ok, "false");
        row("bool yes", "b", "\"yes\"", int(ErrorCode::BadBoolean), "");
        row("bool True", "b", "\"True\"", int(ErrorCode::BadBoolean), "");
        row("bool 2", "b", "2", int(ErrorCode::BadBoolean), "");
        row("bool null", "b", "null", int(ErrorCode::NullValue), "");
        row("enum undeclared 99", "e", "99", ok, "99");
        row("enum text", "e", "\"1\"", ok, "1");
        row("enum beyond int32", "e", "2147483648", int(ErrorCode::OutOfRange), "");
        row("enum null", "e", "null", int(ErrorCode::NullValue), "");
        row("text", "s", "\"a\"", ok, "\"a\"");
        // The number's own characters become the text, so the trailing zero of 1.50 survives; a
        // trip through a double would lose it.
        row("text from number keeps its literal", "s", "1.50", ok, "\"1.50\"");
        row("text from true", "s", "true", ok, "\"true\"");
        row("text null", "s", "null", ok, "null");
        row("text empty", "s", "\"\"", ok, "\"\"");
        row("text solidus unescaped", "s", "\"a/b\"", ok, "\"a\\/b\"");
        row("text array", "s", "[]", int(ErrorCode::WrongKind), "");
        row("date utc", "d", "\"\\/Date(1000)\\/\"", ok, "\"\\/Date(1000)\\/\"");
        row("date plain solidi", "d", "\"/Date(-1000)/\"", ok, "\"\\/Date(-1000)\\/\"");
        // The offset marks the date as local but does not shift it: the count stays at 0
        // milliseconds, and writing uses the local zone, so -0500 comes back as +0100.
        row("date with offset is local", "d", "\"\\/Date(0-0500)\\/\"", ok, "\"\\/Date(0+0100)\\/\"");
        row("date word", "d", "\"today\"", int(ErrorCode::BadDate), "");
        // Midnight UTC on 1 January 10000, one millisecond past the end of year 9999.
        row("date beyond year 9999", "d", "\"\\/Date(253402300800000)\\/\"", int(ErrorCode::BadDate), "");
        row("date null", "d", "null", int(ErrorCode::NullValue), "");
        row("date number", "d", "0", int(ErrorCode::WrongKind), "");
        row("nested null", "n", "null", ok, "null");
        row("nested object", "n", "{\"v\":3}", ok, "{\"v\":3}");
        row("nested text", "n", "\"x\"", int(ErrorCode::WrongKind), "");
        row("list null", "ls", "null", ok, "null");
        row("list empty", "ls", "[]", ok, "[]");
        // A null element keeps its place, and an empty object becomes a record whose v is 0.
        row("list with null element", "ls", "[{\"v\":1},null,{}]", ok, "[{\"v\":1},null,{\"v\":0}]");
        row("list of numbers", "ls", "[1]", int(ErrorCode::WrongKind), "");
        row("list object", "ls", "{}", int(ErrorCode::WrongKind), "");
        row("text list", "ts", "[\"a\",null,\"\",5]", ok, "[\"a\",null,\"\",\"5\"]");
        row("text list null", "ts", "null", ok, "null");
    }

    void reading()
    {
        QFETCH(QByteArray, member);
        QFETCH(QByteArray, value);
        QFETCH(int, error);
        QFETCH(QByteArray, written);

        const QByteArray json = "{\"x\":\"before\",\"" + member + "\":" + value + "}";
        const auto read = deserialize<Probe>(json);
        if (error >= 0) {
            QVERIFY(!read.ok());
            QCOMPARE(int(read.error().code()), error);
            QCOMPARE(read.error().member(), QString::fromLatin1(member));
            // The text before the member name is 15 bytes long, so the search cannot hit the
            // leading x member. For i the value starts at 18; the quoted word seven has 7 bytes,
            // so offsets 18 to 24 pass.
            const qint64 at = json.indexOf(value, 15);
            QVERIFY(read.error().offset() >= at && read.error().offset() < at + value.size());
            return;
        }
        QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().message()));
        QVERIFY(read.value());
        const auto out = serialize(read.value());
        QVERIFY(out.ok());
        const QByteArray expected = "\"" + member + "\":" + written;
        // The comma or brace marks the end of the value; without it an expected 7 would also match
        // a written 70.
        QVERIFY2(out.value().contains(expected + ',') || out.value().contains(expected + '}'), out.value().constData());
    }

    void absentAndNullLists()
    {
        // With no keys in the input the list stays unset and the nested record is the
        // constructor's. The next read shows the opposite pair: [] sets the list, and an explicit
        // null removes the nested record.
        const auto absent = deserialize<Probe>(QByteArrayView("{}"));
        QVERIFY(absent.ok());
        QVERIFY(!absent.value()->ls.has_value());
        QVERIFY(absent.value()->n); // the constructor's nested record stays

        const auto empty = deserialize<Probe>(QByteArrayView("{\"ls\":[],\"n\":null}"));
        QVERIFY(empty.ok());
        QVERIFY(empty.value()->ls.has_value());
        QVERIFY(empty.value()->ls->isEmpty());
        QVERIFY(!empty.value()->n);

        const auto elements = deserialize<Probe>(QByteArrayView("{\"ls\":[{\"v\":1},null,{\"v\":2}]}"));
        QVERIFY(elements.ok());
        QCOMPARE(elements.value()->ls->size(), 3);
        QVERIFY(!elements.value()->ls->at(1));
        QCOMPARE(elements.value()->ls->at(2)->v, 2);
    }

    void textNullDiffersFromEmpty()
    {
        const auto nullText = deserialize<Probe>(QByteArrayView("{\"s\":null}"));
        const auto emptyText = deserialize<Probe>(QByteArrayView("{\"s\":\"\"}"));
        // isEmpty() is true for a null QString as well, so isNull() has to tell the two apart.
        QVERIFY(nullText.value()->s.isNull());
        QVERIFY(!emptyText.value()->s.isNull());
        QVERIFY(emptyText.value()->s.isEmpty());
    }

    void dates()
    {
        Probe probe;
        // The zero date east of UTC lies before year 1 in UTC: clamped, not a failure.
        QVERIFY(serialize(probe).value().contains("\"d\":\"\\/Date(-62135596800000+0100)\\/\""));

        probe.d = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QVERIFY(serialize(probe).value().contains("\"d\":\"\\/Date(0)\\/\""));
        probe.d = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
        QVERIFY(serialize(probe).value().contains("\"d\":\"\\/Date(0+0100)\\/\""));

        // The upper end is not clamped like the lower one: the first moment of year 10000 makes
        // the write fail and names the member.
        probe.d = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
        const auto failed = serialize(probe);
        QVERIFY(!failed.ok());
        QCOMPARE(failed.error().code(), ErrorCode::DateOutOfRange);
        QCOMPARE(failed.error().member(), QStringLiteral("d"));

        // Even an offset of +0000 makes the date local, with the instant unchanged; without an
        // offset, as in the read below, it is UTC.
        const auto local = deserialize<Probe>(QByteArrayView("{\"d\":\"\\/Date(3600000+0000)\\/\"}"));
        QCOMPARE(local.value()->d.timeSpec(), Qt::LocalTime);
        QCOMPARE(local.value()->d.toMSecsSinceEpoch(), 3600000);
        const auto utc = deserialize<Probe>(QByteArrayView("{\"d\":\"\\/Date(3600000)\\/\"}"));
        QCOMPARE(utc.value()->d.timeSpec(), Qt::UTC);
    }
};

CORVANE_TEST_MAIN(TestValueKinds)
#include "tst_ValueKinds.moc"
