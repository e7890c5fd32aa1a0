#include "tests/helpers/ContractTableTest.h"

#include "types/Session/CaptchaDataModel.h"
#include "types/Session/FacebookUpdateModel.h"
#include "types/Session/GeoDataModel.h"

#include <QTest>

using namespace Corvane;

// Session and account answers.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("GeoDataModel"), Tests::contractCase<Types::Session::GeoDataModel>(),
                QByteArrayLiteral(R"({"area_code":0,"city":"","continent_code":"","country_code":"","country_code3":"","country_name":"","dma_code":0,"isGeoDataReal":true,"latitude":"","longitude":"","postal_code":"","region":""})"),
                QByteArrayLiteral(R"({"area_code":8,"city":"v2","continent_code":"a\/b 3","country_code":"v4","country_code3":"v5","country_name":"a\/b 6","dma_code":50,"isGeoDataReal":false,"latitude":"a\/b 9","longitude":"v10","postal_code":"v11","region":"a\/b 12"})")},
            {QStringLiteral("CaptchaDataModel"), Tests::contractCase<Types::Session::CaptchaDataModel>(),
                QByteArrayLiteral(R"({"description":null,"erroraction":null,"errorno":0,"type":null,"captcha_challenge":null,"captcha_url":null})"),
                QByteArrayLiteral(R"({"description":"v1","erroraction":"v2","errorno":22,"type":"v4","captcha_challenge":"v5","captcha_url":"a\/b 6"})")},
            {QStringLiteral("FacebookUpdateModel"), Tests::contractCase<Types::Session::FacebookUpdateModel>(),
                QByteArrayLiteral(R"({"description":null,"erroraction":null,"errorno":0,"type":null,"corvanelogin":null,"facebook":null,"password":null,"username":null})"),
                QByteArrayLiteral(R"({"description":"v1","erroraction":"v2","errorno":22,"type":"v4","corvanelogin":"v5","facebook":{"name":"v7","permanent":true,"uid":"a\/b 9"},"password":"v10","username":"v11"})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
