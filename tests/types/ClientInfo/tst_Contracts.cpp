#include "tests/helpers/ContractTableTest.h"

#include "types/ClientInfo/AppAdDialogInfo.h"
#include "types/ClientInfo/ClientDeviceInfo.h"
#include "types/ClientInfo/ClientInfo.h"
#include "types/ClientInfo/ClientSystemInfo.h"
#include "types/ClientInfo/DashboardDialogInfo.h"
#include "types/ClientInfo/DialogDescriptionObject/DescriptionCustom.h"
#include "types/ClientInfo/DialogDescriptionObject/DescriptionGeneral.h"
#include "types/ClientInfo/DialogDescriptionObject/DescriptionInAppPage.h"
#include "types/ClientInfo/DialogDescriptionObject/DialogDescription.h"
#include "types/ClientInfo/DialogDescriptionObject/Pos.h"
#include "types/ClientInfo/DialogDescriptionObject/Size.h"
#include "types/ClientInfo/DialogInfo.h"
#include "types/ClientInfo/Etail.h"
#include "types/ClientInfo/FooterDialogInfo.h"

#include <QTest>

using namespace Corvane;

// Client information and dialog descriptions.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("ClientInfo"), Tests::contractCase<Types::ClientInfo::ClientInfo>(),
                QByteArrayLiteral(R"({"Etail":null,"NotifierAutostart":false,"StoreID":null,"System":null,"TraySeesClient":false,"affiliateid":null,"corvane_kind":null,"corvane_version":null,"devices":null,"language":null,"machine_uuid":null,"partnerid":0,"reason":0,"user_uuid":null,"username":null,"view":0})"),
                QByteArrayLiteral(R"({"Etail":{"EmailAddress":"v2","FirstName":"a\/b 3","LastName":"v4"},"NotifierAutostart":true,"StoreID":"a\/b 6","System":{"Systemname":"v8","Systemversion":"a\/b 9"},"TraySeesClient":true,"affiliateid":"v11","corvane_kind":"a\/b 12","corvane_version":"v13","devices":[{"OS":"a\/b 15","Vendor":"v16","devicename":"v17"},null],"language":"a\/b 18","machine_uuid":"v19","partnerid":-141,"reason":148,"user_uuid":"v22","username":"v23","view":-169})")},
            {QStringLiteral("Etail"), Tests::contractCase<Types::ClientInfo::Etail>(),
                QByteArrayLiteral(R"({"EmailAddress":null,"FirstName":null,"LastName":null})"),
                QByteArrayLiteral(R"({"EmailAddress":"v1","FirstName":"v2","LastName":"a\/b 3"})")},
            {QStringLiteral("ClientSystemInfo"), Tests::contractCase<Types::ClientInfo::ClientSystemInfo>(),
                QByteArrayLiteral(R"({"Systemname":null,"Systemversion":null})"),
                QByteArrayLiteral(R"({"Systemname":"v1","Systemversion":"v2"})")},
            {QStringLiteral("ClientDeviceInfo"), Tests::contractCase<Types::ClientInfo::ClientDeviceInfo>(),
                QByteArrayLiteral(R"({"OS":null,"Vendor":null,"devicename":null})"),
                QByteArrayLiteral(R"({"OS":"v1","Vendor":"v2","devicename":"a\/b 3"})")},
            {QStringLiteral("DialogInfo"), Tests::contractCase<Types::ClientInfo::DialogInfo>(),
                QByteArrayLiteral(R"({"AppAdInfo":null,"DashboardInfo":null,"FooterInfo":null})"),
                QByteArrayLiteral(R"({"AppAdInfo":{"DialogDescription":{"Custom":{"pos":{"dist_x":36,"dist_y":43,"type":50},"size":{"dimension_x":64,"dimension_y":71,"type":78},"style":-85},"General":{"caption":"v14","content":"a\/b 15","dialogType":-113,"modal":true},"InAppPage":{"height":134}}},"DashboardInfo":{"DialogDescription":{"Custom":{"pos":{"dist_x":36,"dist_y":43,"type":50},"size":{"dimension_x":64,"dimension_y":71,"type":78},"style":-85},"General":{"caption":"v14","content":"a\/b 15","dialogType":-113,"modal":true},"InAppPage":{"height":134}}},"FooterInfo":{"DialogDescription":{"Custom":{"pos":{"dist_x":36,"dist_y":43,"type":50},"size":{"dimension_x":64,"dimension_y":71,"type":78},"style":-85},"General":{"caption":"v14","content":"a\/b 15","dialogType":-113,"modal":true},"InAppPage":{"height":134}}}})")},
            {QStringLiteral("AppAdDialogInfo"), Tests::contractCase<Types::ClientInfo::AppAdDialogInfo>(),
                QByteArrayLiteral(R"({"DialogDescription":null})"),
                QByteArrayLiteral(R"({"DialogDescription":{"Custom":{"pos":{"dist_x":-29,"dist_y":36,"type":43},"size":{"dimension_x":-57,"dimension_y":64,"type":71},"style":78},"General":{"caption":"v13","content":"v14","dialogType":106,"modal":true},"InAppPage":{"height":127}}})")},
            {QStringLiteral("DashboardDialogInfo"), Tests::contractCase<Types::ClientInfo::DashboardDialogInfo>(),
                QByteArrayLiteral(R"({"DialogDescription":null})"),
                QByteArrayLiteral(R"({"DialogDescription":{"Custom":{"pos":{"dist_x":-29,"dist_y":36,"type":43},"size":{"dimension_x":-57,"dimension_y":64,"type":71},"style":78},"General":{"caption":"v13","content":"v14","dialogType":106,"modal":true},"InAppPage":{"height":127}}})")},
            {QStringLiteral("FooterDialogInfo"), Tests::contractCase<Types::ClientInfo::FooterDialogInfo>(),
                QByteArrayLiteral(R"({"DialogDescription":null})"),
                QByteArrayLiteral(R"({"DialogDescription":{"Custom":{"pos":{"dist_x":-29,"dist_y":36,"type":43},"size":{"dimension_x":-57,"dimension_y":64,"type":71},"style":78},"General":{"caption":"v13","content":"v14","dialogType":106,"modal":true},"InAppPage":{"height":127}}})")},
            {QStringLiteral("DialogDescription"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DialogDescription>(),
                QByteArrayLiteral(R"({"Custom":null,"General":null,"InAppPage":null})"),
                QByteArrayLiteral(R"({"Custom":{"pos":{"dist_x":22,"dist_y":-29,"type":36},"size":{"dimension_x":50,"dimension_y":-57,"type":64},"style":71},"General":{"caption":"a\/b 12","content":"v13","dialogType":99,"modal":true},"InAppPage":{"height":120}})")},
            {QStringLiteral("DescriptionGeneral"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionGeneral>(),
                QByteArrayLiteral(R"({"caption":null,"content":null,"dialogType":0,"modal":false})"),
                QByteArrayLiteral(R"({"caption":"v1","content":"v2","dialogType":22,"modal":true})")},
            {QStringLiteral("DescriptionCustom"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionCustom>(),
                QByteArrayLiteral(R"({"pos":null,"size":null,"style":0})"),
                QByteArrayLiteral(R"({"pos":{"dist_x":15,"dist_y":22,"type":-29},"size":{"dimension_x":43,"dimension_y":50,"type":-57},"style":64})")},
            {QStringLiteral("DescriptionInAppPage"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionInAppPage>(),
                QByteArrayLiteral(R"({"height":0})"),
                QByteArrayLiteral(R"({"height":8})")},
            {QStringLiteral("Pos"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::Pos>(),
                QByteArrayLiteral(R"({"dist_x":0,"dist_y":0,"type":0})"),
                QByteArrayLiteral(R"({"dist_x":8,"dist_y":15,"type":22})")},
            {QStringLiteral("Size"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::Size>(),
                QByteArrayLiteral(R"({"dimension_x":0,"dimension_y":0,"type":0})"),
                QByteArrayLiteral(R"({"dimension_x":8,"dimension_y":15,"type":22})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
