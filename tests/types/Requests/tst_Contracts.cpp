/*
 * Runs the shared contract table over the stream mirrors answer, with one row that ties its name
 * to the functions that write and rewrite it.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Requests/StreamMirrors.h"

#include <QTest>

using namespace Corvane;

// Request answers.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Requests"); }

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("StreamMirrors"), Tests::contractCase<Types::Requests::StreamMirrors>()},
        };
    }
};

CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
