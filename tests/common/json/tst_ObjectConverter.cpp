/*
 * Checks the JSON converter both ways, covering the exact text written, the records read back, and
 * what a failure returns and logs. Qt Test runs init() and cleanup() around each data row, so
 * log() holds only the lines of the row being run. The two directions for single records answer a
 * failure with empty text or a null pointer plus one log line. List reading differs: malformed
 * text is logged and gives an empty list, while a bad element in an array throws
 * JsonConversionError to the caller.
 */
#include "common/json/ObjectConverter.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/SessionDataModel.h"
#include "types/Xmpp/XmppPosition.h"

#include <QTest>

#include <optional>

using Corvane::Common::JsonConversionError;
using Corvane::Common::ObjectConverter;
using Corvane::Types::Json::ErrorCode;
using Corvane::Types::Requests::ErrorResponseModel;
using Corvane::Types::Session::SessionDataModel;
using Corvane::Types::Xmpp::XmppPosition;

namespace {

// Derives from the error answer without being one of its known kinds.
class UnlistedAnswer : public ErrorResponseModel {};

// Sets just the two members the tests compare; the others keep their defaults, which serialize()
// expects to see written as 0.
std::shared_ptr<XmppPosition> position(qint32 type, qint64 bytecount)
{
    auto record = std::make_shared<XmppPosition>();
    record->TYPE = type;
    record->bytecount = bytecount;
    return record;
}

} // namespace

// Needed so that ErrorCode can be a data column, and it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(ErrorCode)

class TestObjectConverter : public QObject {
    Q_OBJECT

    std::optional<Corvane::Tests::DiagnosticCapture> m_capture;
    // Dereferences the optional, so it may be called only between init() and cleanup().
    QStringList log() const { return m_capture->lines(); }

private Q_SLOTS:
    void init() { m_capture.emplace(); }

    void cleanup() { m_capture.reset(); }

    void serialize()
    {
        // A null record gives text that is empty but not null. QCOMPARE treats a null QString and
        // "" as equal, so isNull() has to be checked separately.
        const QString none = ObjectConverter::Serialize(std::shared_ptr<XmppPosition>());
        QVERIFY(!none.isNull());
        QCOMPARE(none, QStringLiteral(""));

        // 5000000000 is above 4294967295, so a count cut to 32 bits would show up in the text. The
        // full comparison also fixes the member order and the escaping of "/" as "\/".
        auto record = position(2, 5'000'000'000);
        record->characteristicSequence = QStringLiteral("a/b");
        QCOMPARE(ObjectConverter::Serialize(record),
                 QStringLiteral("{\"TYPE\":2,\"bytecount\":5000000000,\"bytecountLocal\":0,"
                                "\"characteristicSequence\":\"a\\/b\",\"sequenceOffset\":0}"));

        // A known kind held as its base carries its type hint first.
        const std::shared_ptr<ErrorResponseModel> session = std::make_shared<SessionDataModel>();
        QVERIFY(ObjectConverter::Serialize(session).startsWith(
            QStringLiteral("{\"__type\":\"SessionDataModel:#Corvane.Types.Session\",")));

        QCOMPARE(ObjectConverter::Serialize(QList{position(1, 0), position(2, 0)}).count(QStringLiteral("\"TYPE\":")),
                 2);
        // An empty list is valid content and gives "[]", which keeps it apart from the "" of a
        // failure.
        QCOMPARE(ObjectConverter::Serialize(QList<std::shared_ptr<XmppPosition>>()), QStringLiteral("[]"));
        QVERIFY(log().isEmpty());
    }

    // Callers that store the text rely on "" meaning that nothing was written.
    void serializeFailureGivesEmptyTextAndIsLogged()
    {
        // The pointer is typed as the base while the object is a class the converter does not
        // know, so the log line names the declared type, ErrorResponseModel.
        const std::shared_ptr<ErrorResponseModel> record = std::make_shared<UnlistedAnswer>();
        const QString text = ObjectConverter::Serialize(record);
        QVERIFY(!text.isNull());
        QVERIFY(text.isEmpty());
        QCOMPARE(log().size(), 1);
        QVERIFY(log()[0].contains(QStringLiteral("ErrorResponseModel")));
        QVERIFY(log()[0].contains(QStringLiteral("unknown kind")));

        // One element that cannot be written empties the whole list text, so no half-written array
        // comes back.
        QVERIFY(ObjectConverter::Serialize(QList<std::shared_ptr<ErrorResponseModel>>{record}).isEmpty());
    }

    void deserialize_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("bytecount");
        QTest::addColumn<bool>("logged");
        // Null text, empty text and a JSON null all mean "no record" and are not errors, hence no
        // log line. "{}" differs: it gives a record with default values.
        QTest::newRow("null text") << QString() << false << qint64(0) << false;
        QTest::newRow("empty text") << QStringLiteral("") << false << qint64(0) << false;
        QTest::newRow("JSON null") << QStringLiteral("null") << false << qint64(0) << false;
        QTest::newRow("empty object") << QStringLiteral("{}") << true << qint64(0) << false;
        QTest::newRow("beyond 32 bits") << QStringLiteral("{\"bytecount\":6000000000}") << true << qint64(6000000000)
                                        << false;
        QTest::newRow("malformed") << QStringLiteral("{\"TYPE\":1") << false << qint64(0) << true;
        QTest::newRow("an array") << QStringLiteral("[{}]") << false << qint64(0) << true;
        QTest::newRow("wrong kind") << QStringLiteral("{\"TYPE\":{}}") << false << qint64(0) << true;
        // A repeated member is refused even when both values agree, here 1 and 1.
        QTest::newRow("duplicate member") << QStringLiteral("{\"TYPE\":1,\"TYPE\":1}") << false << qint64(0) << true;
    }

    void deserialize()
    {
        QFETCH(QString, json);
        QFETCH(bool, read);
        QFETCH(qint64, bytecount);
        QFETCH(bool, logged);
        const auto record = ObjectConverter::Deserialize<XmppPosition>(json);
        QCOMPARE(bool(record), read);
        // Rows that read nothing have a null record, and their bytecount of 0 is only a filler.
        if (record)
            QCOMPARE(record->bytecount, bytecount);
        QCOMPARE(log().size(), logged ? 1 : 0);
    }

    // The log names kind, member and offset, but never quotes the text: it may hold
    // session ids.
    void failureLogKeepsTheTextOut()
    {
        // The marker text sits both in a member that accepts text and in the one that fails, so a
        // leak of either value would be noticed.
        QVERIFY(!ObjectConverter::Deserialize<ErrorResponseModel>(
            QStringLiteral("{\"description\":\"sid-4711-secret\",\"errorno\":\"sid-4711-secret\"}")));
        QCOMPARE(log().size(), 1);
        QVERIFY(log()[0].contains(QStringLiteral("errorno")));
        QVERIFY(log()[0].contains(QStringLiteral("at offset ")));
        // Searches for a shortened marker, so a quote cut off after a few characters is caught as
        // well.
        QVERIFY(!log()[0].contains(QStringLiteral("sid-4711")));
    }

    void deserializeList_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<bool>("logged");
        QTest::newRow("null text") << QString() << QList<int>() << false;
        QTest::newRow("empty text") << QStringLiteral("") << QList<int>() << false;
        // Valid JSON that is not an array counts as an empty list without a log line. Deserialize
        // is stricter: it logs an array found in place of an object.
        QTest::newRow("an object") << QStringLiteral("{\"TYPE\":1}") << QList<int>() << false;
        QTest::newRow("JSON null") << QStringLiteral("null") << QList<int>() << false;
        QTest::newRow("a number") << QStringLiteral("5") << QList<int>() << false;
        QTest::newRow("malformed") << QStringLiteral("[{\"TYPE\":1},") << QList<int>() << true;
        QTest::newRow("empty array") << QStringLiteral(" [ ] ") << QList<int>() << false;
        // The unknown member "x" holds an array with an object of its own. Skipping it must not
        // end the outer element early or add a third record.
        QTest::newRow("two in order") << QStringLiteral("[{\"TYPE\":2},{\"TYPE\":1,\"x\":[{}]}]") << QList<int>{2, 1}
                                      << false;
    }

    void deserializeList()
    {
        QFETCH(QString, json);
        QFETCH(QList<int>, types);
        QFETCH(bool, logged);
        QList<int> read;
        for (const auto& record : ObjectConverter::DeserializeList<XmppPosition>(json))
            read << record->TYPE;
        QCOMPARE(read, types);
        QCOMPARE(log().size(), logged ? 1 : 0);
    }

    void deserializeListErrorsReachTheCaller_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<ErrorCode>("code");
        QTest::addColumn<QString>("member");
        // The first element is valid, so the error comes from the second. The member name stays
        // empty because the element itself is wrong, not something inside it.
        QTest::newRow("a number element") << QStringLiteral("[{},1]") << ErrorCode::WrongKind << QString();
        QTest::newRow("a null element") << QStringLiteral("[{},null]") << ErrorCode::WrongKind << QString();
        // Leading blanks must not hide that the text is an array, or the bad element would pass as
        // an empty list.
        QTest::newRow("leading blanks") << QStringLiteral("\n [\"x\"]") << ErrorCode::WrongKind << QString();
        QTest::newRow("rejected member") << QStringLiteral("[{\"TYPE\":\"begin\"}]") << ErrorCode::BadNumber
                                         << QStringLiteral("TYPE");
    }

    void deserializeListErrorsReachTheCaller()
    {
        QFETCH(QString, json);
        QFETCH(ErrorCode, code);
        QFETCH(QString, member);
        try {
            ObjectConverter::DeserializeList<XmppPosition>(json);
            // QFAIL keeps the test from passing when the call returns normally.
            QFAIL("no error");
        } catch (const JsonConversionError& error) {
            QCOMPARE(error.error().code(), code);
            QCOMPARE(error.error().member(), member);
            // The exception text follows the same rule as the log: the rejected value "begin" must
            // not appear in it.
            QVERIFY(!QByteArray(error.what()).contains("begin"));
        }
    }
};

// The .moc include that follows is required because the Q_OBJECT class is defined in a .cpp file.
CORVANE_TEST_MAIN(TestObjectConverter)
#include "tst_ObjectConverter.moc"
