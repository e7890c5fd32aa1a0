#include "tests/types/ContractTesting.h"

#include "types/Requests/StreamMirrors.h"

#include <QtTest>

using namespace Corvane;
using Corvane::Tests::ContractCase;

namespace {

const QHash<QString, ContractCase>& contracts()
{
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("StreamMirrors"), Tests::contractCase<Types::Requests::StreamMirrors>()},
    };
    return cases;
}

} // namespace

// Request answers.
class tst_Contracts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Tests::useUtcAsLocalTime(); }

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("StreamMirrors") << QStringLiteral("StreamMirrors")
                                << QByteArrayLiteral(R"({"TYPE":0,"bitrate":0,"fingerprintRecording":0,"fingerprintSecret":null,"mirrors":null,"name":null,"offsetFromTagChange":0,"postPad":0,"postSearchWindowSize":0,"prePad":0,"preSearchWindowSize":0,"silenceLength":0,"streamType":0,"streamUID":null,"tags":0})");
    }

    void golden()
    {
        QFETCH(QString, contract);
        QFETCH(QByteArray, json);
        const ContractCase& c = contracts().value(contract);
        QCOMPARE(c.writeFresh(), json);
        QCOMPARE(c.rewrite("{}"), json);
    }

    // Every member off its default and each value distinct, so a member read into or
    // written from the wrong field shows; the reversed text reads to the same record.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("StreamMirrors") << QStringLiteral("StreamMirrors")
                                << QByteArrayLiteral(R"({"TYPE":8,"bitrate":15,"fingerprintRecording":22,"fingerprintSecret":"v4","mirrors":["g5",null,""],"name":"a\/b 6","offsetFromTagChange":50,"postPad":-57,"postSearchWindowSize":64,"prePad":71,"preSearchWindowSize":78,"silenceLength":-85,"streamType":92,"streamUID":"v14","tags":106})");
    }

    void roundTrip()
    {
        QFETCH(QString, contract);
        QFETCH(QByteArray, json);
        const ContractCase& c = contracts().value(contract);
        QCOMPARE(c.rewrite(json), json);
        QCOMPARE(c.rewrite(Tests::reversedMembers(json)), json);
    }
};

QTEST_GUILESS_MAIN(tst_Contracts)
#include "tst_Contracts.moc"
