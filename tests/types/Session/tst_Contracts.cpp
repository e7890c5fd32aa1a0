#include "tests/types/ContractTesting.h"

#include "types/Session/CaptchaDataModel.h"
#include "types/Session/FacebookUpdateModel.h"
#include "types/Session/GeoDataModel.h"

#include <QtTest>

using namespace Corvane;
using Corvane::Tests::ContractCase;

namespace {

const QHash<QString, ContractCase>& contracts()
{
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("GeoDataModel"), Tests::contractCase<Types::Session::GeoDataModel>()},
        {QStringLiteral("CaptchaDataModel"), Tests::contractCase<Types::Session::CaptchaDataModel>()},
        {QStringLiteral("FacebookUpdateModel"), Tests::contractCase<Types::Session::FacebookUpdateModel>()},
    };
    return cases;
}

} // namespace

// Session and account answers.
class tst_Contracts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Tests::useUtcAsLocalTime(); }

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("GeoDataModel") << QStringLiteral("GeoDataModel")
                                << QByteArrayLiteral(R"({"area_code":0,"city":"","continent_code":"","country_code":"","country_code3":"","country_name":"","dma_code":0,"isGeoDataReal":true,"latitude":"","longitude":"","postal_code":"","region":""})");
        QTest::newRow("CaptchaDataModel") << QStringLiteral("CaptchaDataModel")
                                << QByteArrayLiteral(R"({"description":null,"erroraction":null,"errorno":0,"type":null,"captcha_challenge":null,"captcha_url":null})");
        QTest::newRow("FacebookUpdateModel") << QStringLiteral("FacebookUpdateModel")
                                << QByteArrayLiteral(R"({"description":null,"erroraction":null,"errorno":0,"type":null,"corvanelogin":null,"facebook":null,"password":null,"username":null})");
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
        QTest::newRow("GeoDataModel") << QStringLiteral("GeoDataModel")
                                << QByteArrayLiteral(R"({"area_code":8,"city":"v2","continent_code":"a\/b 3","country_code":"v4","country_code3":"v5","country_name":"a\/b 6","dma_code":50,"isGeoDataReal":false,"latitude":"a\/b 9","longitude":"v10","postal_code":"v11","region":"a\/b 12"})");
        QTest::newRow("CaptchaDataModel") << QStringLiteral("CaptchaDataModel")
                                << QByteArrayLiteral(R"({"description":"v1","erroraction":"v2","errorno":22,"type":"v4","captcha_challenge":"v5","captcha_url":"a\/b 6"})");
        QTest::newRow("FacebookUpdateModel") << QStringLiteral("FacebookUpdateModel")
                                << QByteArrayLiteral(R"({"description":"v1","erroraction":"v2","errorno":22,"type":"v4","corvanelogin":"v5","facebook":{"name":"v7","permanent":true,"uid":"a\/b 9"},"password":"v10","username":"v11"})");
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
