/*
 * Runs the shared contract table over the geo, captcha and Facebook update answers. Each row names
 * a contract and carries the functions for its type, which write a default record or read a text
 * and write it back, giving an error message as text on failure.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Session/CaptchaDataModel.h"
#include "types/Session/FacebookUpdateModel.h"
#include "types/Session/GeoDataModel.h"

#include <QTest>

using namespace Corvane;

// Session and account answers.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Session"); }

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("GeoDataModel"), Tests::contractCase<Types::Session::GeoDataModel>()},
            {QStringLiteral("CaptchaDataModel"), Tests::contractCase<Types::Session::CaptchaDataModel>()},
            {QStringLiteral("FacebookUpdateModel"), Tests::contractCase<Types::Session::FacebookUpdateModel>()},
        };
    }
};

CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
