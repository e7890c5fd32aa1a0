/*
 * Passes records to serialize and JSON texts to deserialize, then compares the bytes, the fields
 * or the error code with what the contract rules demand. A slot ending in _data fills a table, and
 * Qt runs the slot of the same name once for each row. In the tables with an error column, -1
 * stands for success and other values are an ErrorCode cast to int. Reading tests often write the
 * record back, since the bytes show at once which members and which derived type were kept.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/json/ProbeRecords.h"

#include <QTest>

using namespace Corvane::Types::Json;
using namespace Corvane::Tests::Probe;

namespace {

// Members declared in no particular order; the contract sorts each level.
class Ordered {
public:
    static const Contract<Ordered>& contract()
    {
        using C = Contract<Ordered>;
        // The names tell byte order from an order that ignores case: "TYPE" precedes "Title"
        // because 'Y' (0x59) is below 'i' (0x69), and "logoDominantColor" precedes "logo_h"
        // because 'D' (0x44) is below '_' (0x5F). Several names share a field, as the order of the
        // names is all that counts here.
        static const C contract = C("Ordered", "Corvane.Tests.Probe")
                                      .members({
                                          C::int32("logo_h", &Ordered::n),
                                          C::text("Title", &Ordered::t),
                                          C::int32("logoDominantColor", &Ordered::n),
                                          C::text("TYPE", &Ordered::t),
                                          C::text("a", &Ordered::t),
                                      });
        return contract;
    }
    virtual ~Ordered() = default;
    qint32 n = 0;
    QString t;
};

class OrderedChild : public Ordered {
public:
    static const Contract<OrderedChild>& contract()
    {
        using C = Contract<OrderedChild>;
        // "A" sorts before every name of the base, so its place at the end of the output proves
        // that the two levels are not merged before sorting.
        static const C contract =
            C("OrderedChild", "Corvane.Tests.Probe").extends<Ordered>().members({C::int32("A", &OrderedChild::m)});
        return contract;
    }
    qint32 m = 0;
};

// Names alike in length and in their first eight bytes.
class LongNames {
public:
    static const Contract<LongNames>& contract()
    {
        using C = Contract<LongNames>;
        // The lengths are 8, 9, 17 and 17 bytes. The last two agree in their first 16 bytes and
        // differ in the 17th, so a comparison that stops early would mix them up.
        static const C contract = C("LongNames", "Corvane.Tests.Probe")
                                      .members({
                                          C::int32("abcdefgh", &LongNames::eight),
                                          C::int32("abcdefghi", &LongNames::nine),
                                          C::int32("abcdefghij0123456", &LongNames::first),
                                          C::int32("abcdefghij0123457", &LongNames::second),
                                      });
        return contract;
    }
    qint32 eight = 0;
    qint32 nine = 0;
    qint32 first = 0;
    qint32 second = 0;
};

// Takes a record as well as a shared_ptr to one. A failed write yields its message instead of
// JSON, so the comparison in the calling test fails and shows the reason.
QByteArray written(const auto& record)
{
    const auto out = serialize(record);
    return out.ok() ? out.value() : "error: " + out.error().message().toUtf8();
}

} // namespace

// The rules every contract shares: wire order, mirrors, member matching, type hints, limits.
class TestContractRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wireOrder()
    {
        QCOMPARE(written(Ordered()),
                 QByteArray("{\"TYPE\":null,\"Title\":null,\"a\":null,\"logoDominantColor\":0,\"logo_h\":0}"));
        // The base level first, then the derived level, each sorted on its own.
        QCOMPARE(written(OrderedChild()),
                 QByteArray("{\"TYPE\":null,\"Title\":null,\"a\":null,\"logoDominantColor\":0,\"logo_h\":0,\"A\":0}"));
    }

    void defaultProbeIsWrittenWhole()
    {
        // Fixes the local time zone before the date is written, so the expected +0000 cannot
        // depend on the machine. tzset makes the C library take up the changed variable, and the
        // setting stays for the rest of the process.
        qputenv("TZ", "UTC0");
        tzset();
        // Members without a value are written as null rather than left out, and both names of the
        // field v appear.
        QCOMPARE(written(Probe()),
                 QByteArray("{\"V\":-1,\"b\":false,\"d\":\"\\/Date(-62135596800000+0000)\\/\",\"e\":0,\"i\":0,\"l\":0,"
                            "\"ls\":null,\"n\":{\"v\":0},\"s\":null,\"ts\":null,\"v\":-1}"));
    }

    void mirrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("value");
        QTest::newRow("lower only") << QByteArray("{\"v\":1}") << 1;
        QTest::newRow("upper then lower") << QByteArray("{\"V\":1,\"v\":0}") << 0;
        // The text order decides, not the contract order: "V" sorts first but comes last here, so
        // its 1 replaces the 0.
        QTest::newRow("lower then upper") << QByteArray("{\"v\":0,\"V\":1}") << 1;
        QTest::newRow("neither") << QByteArray("{}") << -1;
    }

    void mirrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, value);
        const auto read = deserialize<Probe>(json);
        QVERIFY(read.ok());
        QCOMPARE(read.value()->v, value);
        const QByteArray out = written(read.value());
        // Both names are written whichever was read, with the same final value. "V" sorts first
        // and "v" last among the members of Probe, hence the checks at the two ends of the text.
        QVERIFY(out.startsWith("{\"V\":" + QByteArray::number(value) + ","));
        QVERIFY(out.endsWith(",\"v\":" + QByteArray::number(value) + "}"));
    }

    // Works on the record directly. The two calls pass the value that v already holds and still
    // notify, while the plain assignment to v does not, so "V" is recorded exactly twice.
    void notifyingSetterRunsWhileReadingOnlyForItsName()
    {
        Probe probe;
        QStringList names;
        probe.PropertyChanged.add([&names](const QString& name) { names.append(name); });
        probe.setV(-1);
        probe.setV(-1);
        probe.v = 5;
        QCOMPARE(names, QStringList({QStringLiteral("V"), QStringLiteral("V")}));
    }

    void memberMatching_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("i");

        // Equal values make no difference: the second "i" is refused by its name alone.
        QTest::newRow("duplicate") << QByteArray("{\"i\":1,\"i\":1}") << int(ErrorCode::DuplicateMember) << 0;
        QTest::newRow("duplicate apart") << QByteArray("{\"i\":1,\"s\":\"x\",\"l\":2,\"i\":3}")
                                         << int(ErrorCode::DuplicateMember) << 0;
        // Two names that share a field count as two members, so the duplicate check goes by name
        // and not by field.
        QTest::newRow("mirror pair is no duplicate") << QByteArray("{\"V\":1,\"v\":1,\"i\":4}") << -1 << 4;
        // "I" is unknown to the contract; if case were ignored, this text would fail as a
        // duplicate of "i".
        QTest::newRow("case variant skipped") << QByteArray("{\"I\":5,\"i\":2}") << -1 << 2;
        // The skipped values hold "i" keys of their own. Skipping has to follow the nesting to the
        // matching bracket, or one of those would be taken for the member of the root.
        QTest::newRow("unknown nested value skipped whole")
            << QByteArray("{\"x\":{\"a\":[1,{\"i\":[]}],\"c\":{\"i\":9}},\"i\":3,\"y\":[[],{}]}") << -1 << 3;
        // The names run against the sorted order of the contract, so matching must not rely on
        // members arriving in wire order.
        QTest::newRow("reverse order") << QByteArray("{\"v\":2,\"s\":\"q\",\"i\":6,\"b\":true}") << -1 << 6;
        // Only known members are checked for duplicates; a repeated unknown one is skipped each
        // time.
        QTest::newRow("unknown members twice") << QByteArray("{\"x\":1,\"x\":2,\"i\":1}") << -1 << 1;
    }

    void memberMatching()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        QFETCH(int, i);
        const auto read = deserialize<Probe>(json);
        // A row that expects an error leaves its i column unused, since there is no record to look
        // at.
        if (error >= 0) {
            QVERIFY(!read.ok());
            QCOMPARE(int(read.error().code()), error);
            QCOMPARE(read.error().member(), QStringLiteral("i"));
            return;
        }
        QVERIFY(read.ok());
        QCOMPARE(read.value()->i, i);
    }

    void longNamesMatchWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("each name")
            << QByteArray(R"({"abcdefgh":1,"abcdefghi":2,"abcdefghij0123456":3,"abcdefghij0123457":4})")
            << QByteArray(R"({"abcdefgh":1,"abcdefghi":2,"abcdefghij0123456":3,"abcdefghij0123457":4})");
        // Each name has the length of a known one but another last byte: "abcdefgX" has 8 bytes
        // like "abcdefgh", "abcdefghX" has 9 like "abcdefghi". None may match, so all fields stay
        // 0.
        QTest::newRow("last byte differs")
            << QByteArray(R"({"abcdefghij0123458":5,"abcdefgX":6,"abcdefghX":7})")
            << QByteArray(R"({"abcdefgh":0,"abcdefghi":0,"abcdefghij0123456":0,"abcdefghij0123457":0})");
        // The first name differs from a known one only in its 10th byte, between equal beginnings
        // and ends. The second has 16 bytes and is a mere prefix of both long names.
        QTest::newRow("middle byte differs")
            << QByteArray(R"({"abcdefghiX0123456":5,"abcdefghij012345":6})")
            << QByteArray(R"({"abcdefgh":0,"abcdefghi":0,"abcdefghij0123456":0,"abcdefghij0123457":0})");
        QTest::newRow("reverse order")
            << QByteArray(R"({"abcdefghij0123457":4,"abcdefghij0123456":3,"abcdefghi":2})")
            << QByteArray(R"({"abcdefgh":0,"abcdefghi":2,"abcdefghij0123456":3,"abcdefghij0123457":4})");
    }

    void longNamesMatchWhole()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, expected);
        const auto read = deserialize<LongNames>(json);
        QVERIFY(read.ok());
        QCOMPARE(written(read.value()), expected);
    }

    void typeHintsOnWriting()
    {
        Drawing drawing;
        auto circle = std::make_shared<Circle>();
        circle->r = 2;
        auto big = std::make_shared<BigCircle>();
        big->big = true;
        // The object is exactly a Shape, the declared type of main, so it is written without a
        // hint, unlike the two derived records in the list.
        drawing.main = std::make_shared<Shape>();
        drawing.shapes = QList<std::shared_ptr<Shape>>{circle, nullptr, big};
        QCOMPARE(written(drawing),
                 QByteArray("{\"main\":{\"name\":null},\"shapes\":["
                            "{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"name\":null,\"r\":2},null,"
                            "{\"__type\":\"BigCircle:#Corvane.Tests.Probe\",\"name\":null,\"r\":0,\"big\":true}]}"));

        // A record of exactly the declared type carries no hint, also at the root.
        QCOMPARE(written(*circle), QByteArray("{\"name\":null,\"r\":2}"));
        // The same object as in the comparison before, now held through a pointer to its base. The
        // declared type is Shape and the actual one Circle, so the root needs the hint.
        QCOMPARE(written(std::shared_ptr<Shape>(circle)),
                 QByteArray("{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"name\":null,\"r\":2}"));

        // Square extends Shape but is not among its kinds, so the write fails instead of dropping
        // to the base form. The error names the member that holds the record.
        drawing.main = std::make_shared<Square>();
        const auto failed = serialize(drawing);
        QVERIFY(!failed.ok());
        QCOMPARE(failed.error().code(), ErrorCode::UnknownKind);
        QCOMPARE(failed.error().member(), QStringLiteral("main"));
    }

    void typeHintsOnReading_data()
    {
        QTest::addColumn<QByteArray>("main");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("writtenBack");

        // Without a hint the declared Shape is created, to which "r" is unknown; it is skipped and
        // missing from the text written back.
        QTest::newRow("no hint") << QByteArray("{\"name\":\"n\",\"r\":2}") << -1 << QByteArray("{\"name\":\"n\"}");
        QTest::newRow("hint of a known kind")
            << QByteArray("{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"r\":2}") << -1
            << QByteArray("{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"name\":null,\"r\":2}");
        // BigCircle is found from Shape by way of Circle, two steps down. The number 1 is accepted
        // for the boolean and comes back as true.
        QTest::newRow("hint of a kind of a kind")
            << QByteArray("{\"__type\":\"BigCircle:#Corvane.Tests.Probe\",\"big\":1}") << -1
            << QByteArray("{\"__type\":\"BigCircle:#Corvane.Tests.Probe\",\"name\":null,\"r\":0,\"big\":true}");
        // The hint is compared after its \/ escapes are resolved. Both namespace forms are read,
        // but the short one with ":#" is written.
        QTest::newRow("long namespace form")
            << QByteArray(
                   "{\"__type\":\"Circle:http:\\/\\/schemas.datacontract.org\\/2004\\/07\\/Corvane.Tests.Probe\"}")
            << -1 << QByteArray("{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"name\":null,\"r\":0}");
        // Naming the declared type itself is allowed and changes nothing, so the hint is gone when
        // the record is written back.
        QTest::newRow("hint of the declared contract")
            << QByteArray("{\"__type\":\"Shape:#Corvane.Tests.Probe\",\"name\":\"n\"}") << -1
            << QByteArray("{\"name\":\"n\"}");
        // A hint counts only as the first member. Later it is an unknown member like any other, so
        // a Shape results and "r" is skipped too.
        QTest::newRow("hint as second member is skipped")
            << QByteArray("{\"name\":\"n\",\"__type\":\"Circle:#Corvane.Tests.Probe\",\"r\":2}") << -1
            << QByteArray("{\"name\":\"n\"}");
        QTest::newRow("hint that is not a text is skipped")
            << QByteArray("{\"__type\":{\"a\":1},\"name\":\"n\"}") << -1 << QByteArray("{\"name\":\"n\"}");
        QTest::newRow("hint of a record that is no known kind")
            << QByteArray("{\"__type\":\"Square:#Corvane.Tests.Probe\"}") << int(ErrorCode::UnknownTypeHint)
            << QByteArray();
        QTest::newRow("hint of an unrelated contract") << QByteArray("{\"__type\":\"Drawing:#Corvane.Tests.Probe\"}")
                                                       << int(ErrorCode::UnknownTypeHint) << QByteArray();
        QTest::newRow("hint with the wrong namespace")
            << QByteArray("{\"__type\":\"Circle:#Corvane.Tests\"}") << int(ErrorCode::UnknownTypeHint) << QByteArray();
        QTest::newRow("hint without namespace")
            << QByteArray("{\"__type\":\"Circle\"}") << int(ErrorCode::UnknownTypeHint) << QByteArray();
    }

    void typeHintsOnReading()
    {
        QFETCH(QByteArray, main);
        QFETCH(int, error);
        QFETCH(QByteArray, writtenBack);

        // Only main is given, so shapes keeps no value and is written back as null.
        const auto read = deserialize<Drawing>("{\"main\":" + main + "}");
        if (error >= 0) {
            QVERIFY(!read.ok());
            QCOMPARE(int(read.error().code()), error);
            // The error names the hint itself, not the member "main" around it.
            QCOMPARE(read.error().member(), QStringLiteral("__type"));
            return;
        }
        // The condition in the message keeps error() from being asked of a read that succeeded.
        QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().message()));
        QCOMPARE(written(read.value()), "{\"main\":" + writtenBack + ",\"shapes\":null}");
    }

    void hintedListItemsAndRoot()
    {
        // A null item keeps its place as a null pointer, so the size is 3, and the hint of the
        // first item has no effect on the third.
        const auto list = deserializeList<Shape>(
            QByteArrayView("[{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"r\":1},null,{\"name\":\"s\"}]"));
        QVERIFY(list.ok());
        QCOMPARE(list.value()->size(), 3);
        QVERIFY(dynamic_cast<Circle*>(list.value()->at(0).get()));
        QVERIFY(!list.value()->at(1));
        QVERIFY(!dynamic_cast<Circle*>(list.value()->at(2).get()));

        const auto root = deserialize<Shape>(QByteArrayView("{\"__type\":\"Circle:#Corvane.Tests.Probe\",\"r\":4}"));
        QVERIFY(root.ok());
        QCOMPARE(std::dynamic_pointer_cast<Circle>(root.value())->r, 4);
    }

    void roots_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("error");
        QTest::newRow("null") << QByteArray("null") << -1;
        QTest::newRow("spaces around") << QByteArray(" \n{ } \t") << -1;
        QTest::newRow("array") << QByteArray("[]") << int(ErrorCode::WrongKind);
        QTest::newRow("text") << QByteArray("\"x\"") << int(ErrorCode::WrongKind);
        QTest::newRow("empty text") << QByteArray("") << int(ErrorCode::Syntax);
        // No input at all is a syntax error, whether the array is empty or null; only the literal
        // text null gives a null record.
        QTest::newRow("null text") << QByteArray() << int(ErrorCode::Syntax);
        QTest::newRow("unclosed") << QByteArray("{\"i\":1") << int(ErrorCode::Syntax);
        QTest::newRow("trailing garbage") << QByteArray("{} x") << int(ErrorCode::Syntax);
        QTest::newRow("two roots") << QByteArray("{}{}") << int(ErrorCode::Syntax);
        // The length is passed because the constructor would otherwise stop at the NUL; the text
        // has 11 bytes with it.
        QTest::newRow("NUL inside") << QByteArray("{\"s\":\"a\0b\"}", 11) << int(ErrorCode::Syntax);
        QTest::newRow("comment") << QByteArray("{/**/}") << int(ErrorCode::Syntax);
        QTest::newRow("NaN") << QByteArray("{\"i\":NaN}") << int(ErrorCode::Syntax);
    }

    void roots()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        const auto read = deserialize<Probe>(json);
        // Maps success to -1, so one comparison covers both kinds of row.
        QCOMPARE(read.ok() ? -1 : int(read.error().code()), error);
        if (read.ok() && json == "null")
            QVERIFY(!read.value());
    }

    void listRoots()
    {
        QCOMPARE(deserializeList<Leaf>(QByteArray()).error().code(), ErrorCode::Syntax);
        QCOMPARE(deserializeList<Leaf>(QByteArrayView()).error().code(), ErrorCode::Syntax);
        QCOMPARE(deserializeTextList(QByteArray()).error().code(), ErrorCode::Syntax);
        // The text null gives an optional without a value, while [] gives a list that is present
        // but empty; writing keeps the same distinction.
        QVERIFY(!deserializeList<Leaf>(QByteArrayView("null")).value().has_value());
        QVERIFY(deserializeList<Leaf>(QByteArrayView("[]")).value()->isEmpty());
        QCOMPARE(deserializeList<Leaf>(QByteArrayView("{}")).error().code(), ErrorCode::WrongKind);
        QCOMPARE(serializeList<Leaf>(std::optional<QList<std::shared_ptr<Leaf>>>()).value(), QByteArray("null"));
        QCOMPARE(serializeList<Leaf>(QList<std::shared_ptr<Leaf>>{}).value(), QByteArray("[]"));
        QCOMPARE(serializeTextList(QStringList{QStringLiteral("a/b"), QString()}).value(),
                 QByteArray("[\"a\\/b\",null]"));
        // A number in a list of texts is taken as its text, so 1 becomes "1".
        QCOMPARE(deserializeTextList(QByteArrayView("[\"x\",1]")).value(),
                 QStringList({QStringLiteral("x"), QStringLiteral("1")}));
    }

    void depthLimit()
    {
        // The root object is the first level; 511 arrays inside reach the limit of 512.
        const auto nested = [](int arrays) {
            // "x" is unknown to Probe, so its arrays are skipped rather than stored, and the limit
            // holds there as well. The "i" after them shows that reading goes on correctly.
            return "{\"x\":" + QByteArray(arrays, '[') + QByteArray(arrays, ']') + ",\"i\":1}";
        };
        const auto deepest = deserialize<Probe>(nested(511));
        QVERIFY(deepest.ok());
        QCOMPARE(deepest.value()->i, 1);
        const auto tooDeep = deserialize<Probe>(nested(512));
        QVERIFY(!tooDeep.ok());
        QCOMPARE(tooDeep.error().code(), ErrorCode::TooDeep);
        // Far beyond the limit the reader neither recurses nor keeps going.
        const auto hostile = deserialize<Probe>(QByteArray(1'000'000, '['));
        // The text is also unclosed and has the wrong kind of root, yet the depth is what gets
        // reported.
        QCOMPARE(hostile.error().code(), ErrorCode::TooDeep);
    }

    void sizeLimit()
    {
        ReadOptions options;
        // The limit is inclusive: {"i":1234567890} has exactly 16 bytes and passes, one more digit
        // makes 17 and fails. The longer number would not fit a qint32 either, but the size error
        // is the one expected.
        options.maxInputBytes = 16;
        QVERIFY(deserialize<Probe>(QByteArrayView("{\"i\":1234567890}"), options).ok());
        const auto tooLarge = deserialize<Probe>(QByteArrayView("{\"i\":12345678901}"), options);
        QVERIFY(!tooLarge.ok());
        QCOMPARE(tooLarge.error().code(), ErrorCode::InputTooLarge);
    }

    void failedReadKeepsNothing()
    {
        // By the time the null is met, "s" and the first item are already read. The failure still
        // covers the whole text: the caller gets an error and no partly filled record.
        const auto read = deserialize<Probe>(QByteArrayView("{\"s\":\"kept?\",\"ls\":[{\"v\":1},{\"v\":null}]}"));
        QVERIFY(!read.ok());
        QCOMPARE(read.error().code(), ErrorCode::NullValue);
        QCOMPARE(read.error().member(), QStringLiteral("v"));
        QVERIFY(read.error().message().contains(QStringLiteral("\"v\"")));
    }
};

// A class with Q_OBJECT that is defined in a source file needs its moc output included after it.
CORVANE_TEST_MAIN(TestContractRules)
#include "tst_ContractRules.moc"
