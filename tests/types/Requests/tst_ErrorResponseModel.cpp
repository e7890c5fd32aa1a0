/*
 * Checks the error answer's JSON form, its defaults and its use as the base of a session answer.
 * Plain records go out and back through the shared round trip, which also reads the members in
 * reverse order.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/RecordChecks.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/SessionDataModel.h"

using namespace Corvane::Types::Json;
using Corvane::Types::Requests::ErrorResponseModel;
using Corvane::Types::Session::SessionDataModel;

class TestErrorResponseModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsWrittenWhole()
    {
        // Null texts and zero numbers are written, not left out, so the whole text can be
        // compared, member order included.
        QCOMPARE(serialize(ErrorResponseModel()).value(),
                 QByteArray("{\"description\":null,\"erroraction\":null,\"errorno\":0,\"type\":null}"));
    }

    void roundTrip()
    {
        ErrorResponseModel error;
        // All four members differ from their defaults; one lost in reading would be rewritten as
        // null or 0 and break the comparison.
        error.type = QStringLiteral("error");
        error.errorno = 7;
        error.description = QStringLiteral("authentication failed");
        error.erroraction = QStringLiteral("rediscovery");
        Corvane::Tests::checkRoundTrip(error);
    }

    void emptyAnswerLeavesTextsAbsent()
    {
        const auto read = deserialize<ErrorResponseModel>(QByteArrayView("{}"));
        QVERIFY(read.ok());
        QVERIFY(read.value()->type.isNull());
        QVERIFY(read.value()->description.isNull());
        QCOMPARE(read.value()->errorno, 0);
    }

    // A session answer held as its base travels with its hint and comes back whole.
    void sessionHeldAsBase()
    {
        auto session = std::make_shared<SessionDataModel>();
        session->jid = QStringLiteral("user@host");
        const std::shared_ptr<ErrorResponseModel> base = session;
        const auto written = serialize(base);
        QVERIFY(written.ok());
        // The type hint comes first, ahead of the base members, and names the real type although
        // the pointer's static type is the base.
        QVERIFY(written.value().startsWith("{\"__type\":\"SessionDataModel:#Corvane.Types.Session\",\"description\""));

        const auto read = deserialize<ErrorResponseModel>(QByteArrayView(written.value()));
        QVERIFY(read.ok());
        // The read asks only for the base type, so this cast succeeds only if the hint made the
        // reader build the derived record.
        const auto asSession = std::dynamic_pointer_cast<SessionDataModel>(read.value());
        QVERIFY(asSession);
        QCOMPARE(asSession->jid, QStringLiteral("user@host"));
    }
};

CORVANE_TEST_MAIN(TestErrorResponseModel)
#include "tst_ErrorResponseModel.moc"
