/*
 * Checks the session answer, which extends the error answer with its own members and a nested
 * facebook record. The slots cover the default text, a full round trip, and what missing and null
 * members do: a missing one keeps the constructor's value, while null either replaces it or fails
 * the read, depending on the member's type.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/RecordChecks.h"
#include "types/Session/SessionDataModel.h"

using namespace Corvane::Types::Json;
using namespace Corvane::Types::Session;

class TestSessionDataModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsWrittenWhole()
    {
        // The inherited members come first, then the session's own. The inherited texts start as
        // null, but jid, session_id and the facebook texts start as empty strings.
        QCOMPARE(serialize(SessionDataModel()).value(),
                 QByteArray("{\"description\":null,\"erroraction\":null,\"errorno\":0,\"type\":null,"
                            "\"facebook\":{\"name\":\"\",\"permanent\":false,\"uid\":\"\"},\"isSessionReal\":true,"
                            "\"jid\":\"\",\"session_id\":\"\",\"timeout\":0}"));
    }

    void roundTrip()
    {
        SessionDataModel session;
        session.errorno = 7;
        session.description = QStringLiteral("x");
        session.isSessionReal = false;
        session.jid = QStringLiteral("u1@xmpp.example/res");
        session.session_id = QStringLiteral("0f3c");
        session.timeout = 300;
        // The constructor has already created the facebook record, so its members can be set
        // without allocating one.
        session.facebook->uid = QStringLiteral("42");
        // The accented letter takes non-ASCII text through writing and reading.
        session.facebook->name = QStringLiteral("N\u00e9e");
        session.facebook->permanent = true;
        Corvane::Tests::checkRoundTrip(session);
    }

    void missingMembersKeepTheConstructorValues()
    {
        const auto read = deserialize<SessionDataModel>(QByteArrayView("{\"errorno\":7,\"description\":\"x\"}"));
        QVERIFY(read.ok());
        QVERIFY(read.value()->isSessionReal);
        // Empty but not null: the member kept its constructor value and was not reset to a null
        // string.
        QVERIFY(!read.value()->session_id.isNull());
        QVERIFY(read.value()->session_id.isEmpty());
        QVERIFY(read.value()->type.isNull());
        QVERIFY(read.value()->facebook);
        QVERIFY(read.value()->facebook->uid.isEmpty() && !read.value()->facebook->uid.isNull());
    }

    void nullFacebookReplacesTheDefault()
    {
        const auto read = deserialize<SessionDataModel>(QByteArrayView("{\"facebook\":null}"));
        QVERIFY(read.ok());
        // An explicit null drops the record the constructor made, so code that uses facebook after
        // a read must check the pointer.
        QVERIFY(!read.value()->facebook);
        QVERIFY(serialize(read.value()).value().contains("\"facebook\":null,"));
    }

    // Numbers and booleans cannot hold null, so the read fails instead of falling back to the
    // default.
    void nullValueMembersFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("member");
        QTest::newRow("errorno") << QByteArray("{\"errorno\":null}") << QStringLiteral("errorno");
        QTest::newRow("timeout") << QByteArray("{\"timeout\":null}") << QStringLiteral("timeout");
        QTest::newRow("isSessionReal") << QByteArray("{\"isSessionReal\":null}") << QStringLiteral("isSessionReal");
        // For a nested record the error names the inner member alone, "permanent", without the
        // path through facebook.
        QTest::newRow("permanent") << QByteArray("{\"facebook\":{\"permanent\":null}}") << QStringLiteral("permanent");
    }

    void nullValueMembersFail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, member);
        const auto read = deserialize<SessionDataModel>(json);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().code(), ErrorCode::NullValue);
        QCOMPARE(read.error().member(), member);
    }
};

CORVANE_TEST_MAIN(TestSessionDataModel)
#include "tst_SessionDataModel.moc"
