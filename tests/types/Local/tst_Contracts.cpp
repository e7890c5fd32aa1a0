/*
 * Runs the shared contract table over the local file records. Each row ties a name to functions
 * made for one type; a failed read or write comes back from them as text starting with "failed: ",
 * not as an exception.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Local/BroadcastLocalFile.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"

#include <QTest>

using namespace Corvane;

// Local file records.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Local"); }

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("BroadcastLocalFile"), Tests::contractCase<Types::Local::BroadcastLocalFile>()},
            {QStringLiteral("BroadcastLocalSingleFileEntity"),
             Tests::contractCase<Types::Local::BroadcastLocalSingleFileEntity>()},
        };
    }
};

CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
