/*
 * Runs the shared contract table over the controller status and the downloading item. Each row
 * pairs a contract name with type-erased functions that write a default record and rewrite a given
 * text, so the base class needs no knowledge of the types.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/LivingItems/ControllerStatus.h"
#include "types/LivingItems/DownloadingItem.h"

#include <QTest>

using namespace Corvane;

// Controller status and download history.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("LivingItems"); }

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("ControllerStatus"), Tests::contractCase<Types::LivingItems::ControllerStatus>()},
            {QStringLiteral("DownloadingItem"), Tests::contractCase<Types::LivingItems::DownloadingItem>()},
        };
    }
};

CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
