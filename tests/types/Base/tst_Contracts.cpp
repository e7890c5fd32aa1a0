/*
 * Lists the base records, list pages and single pages whose contracts are put through the shared
 * table test. The base class supplies the test functions, and this class only answers its two
 * virtual questions: which fixture to use and which rows to run.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastFavoritesListView.h"
#include "types/Base/BroadcastGroup.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastListView.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Base/BroadcastRadioStreamInfo.h"
#include "types/Base/BroadcastSingleView.h"
#include "types/Base/BroadcastSingleViewData.h"
#include "types/Dashboard/BroadcastDashboardListView.h"

#include <QTest>

using namespace Corvane;

// Base records, list and single pages.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Base"); }

    // To cover another record, include its header and add a row. The template argument needs the
    // full type.
    QList<Tests::ContractRow> rows() const override
    {
        // Each row ties a label to a case built for one class. The compiler does not check that
        // the two agree, so a renamed class needs both changed. The dashboard page comes from
        // another namespace but is listed with this fixture.
        return {
            {QStringLiteral("BroadcastBaseItem"), Tests::contractCase<Types::Base::BroadcastBaseItem>()},
            {QStringLiteral("BroadcastLabelItem"), Tests::contractCase<Types::Base::BroadcastLabelItem>()},
            {QStringLiteral("BroadcastPinnedItem"), Tests::contractCase<Types::Base::BroadcastPinnedItem>()},
            {QStringLiteral("BroadcastFavListItem"), Tests::contractCase<Types::Base::BroadcastFavListItem>()},
            {QStringLiteral("BroadcastListView"), Tests::contractCase<Types::Base::BroadcastListView>()},
            {QStringLiteral("BroadcastFavoritesListView"),
             Tests::contractCase<Types::Base::BroadcastFavoritesListView>()},
            {QStringLiteral("BroadcastDashboardListView"),
             Tests::contractCase<Types::Dashboard::BroadcastDashboardListView>()},
            {QStringLiteral("BroadcastBreadcrumb"), Tests::contractCase<Types::Base::BroadcastBreadcrumb>()},
            {QStringLiteral("BroadcastGroup"), Tests::contractCase<Types::Base::BroadcastGroup>()},
            {QStringLiteral("BroadcastSingleView"), Tests::contractCase<Types::Base::BroadcastSingleView>()},
            {QStringLiteral("BroadcastSingleViewData"), Tests::contractCase<Types::Base::BroadcastSingleViewData>()},
            {QStringLiteral("BroadcastRadioStreamInfo"), Tests::contractCase<Types::Base::BroadcastRadioStreamInfo>()},
        };
    }
};

// The class is declared in a source file, so the generated moc file has to be included after it.
// Without that include the meta-object code would be missing.
CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
