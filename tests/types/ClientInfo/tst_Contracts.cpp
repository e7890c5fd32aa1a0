#include "tests/types/ContractTesting.h"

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

#include <QtTest>

using namespace Corvane;
using Corvane::Tests::ContractCase;

namespace {

const QHash<QString, ContractCase>& contracts()
{
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("ClientInfo"), Tests::contractCase<Types::ClientInfo::ClientInfo>()},
        {QStringLiteral("Etail"), Tests::contractCase<Types::ClientInfo::Etail>()},
        {QStringLiteral("ClientSystemInfo"), Tests::contractCase<Types::ClientInfo::ClientSystemInfo>()},
        {QStringLiteral("ClientDeviceInfo"), Tests::contractCase<Types::ClientInfo::ClientDeviceInfo>()},
        {QStringLiteral("DialogInfo"), Tests::contractCase<Types::ClientInfo::DialogInfo>()},
        {QStringLiteral("AppAdDialogInfo"), Tests::contractCase<Types::ClientInfo::AppAdDialogInfo>()},
        {QStringLiteral("DashboardDialogInfo"), Tests::contractCase<Types::ClientInfo::DashboardDialogInfo>()},
        {QStringLiteral("FooterDialogInfo"), Tests::contractCase<Types::ClientInfo::FooterDialogInfo>()},
        {QStringLiteral("DialogDescription"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DialogDescription>()},
        {QStringLiteral("DescriptionGeneral"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionGeneral>()},
        {QStringLiteral("DescriptionCustom"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionCustom>()},
        {QStringLiteral("DescriptionInAppPage"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionInAppPage>()},
        {QStringLiteral("Pos"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::Pos>()},
        {QStringLiteral("Size"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::Size>()},
    };
    return cases;
}

} // namespace

// Client information and dialog descriptions.
class tst_Contracts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Tests::useUtcAsLocalTime(); }

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("ClientInfo") << QStringLiteral("ClientInfo")
                                << QByteArrayLiteral(R"({"Etail":null,"NotifierAutostart":false,"StoreID":null,"System":null,"TraySeesClient":false,"affiliateid":null,"corvane_kind":null,"corvane_version":null,"devices":null,"language":null,"machine_uuid":null,"partnerid":0,"reason":0,"user_uuid":null,"username":null,"view":0})");
        QTest::newRow("Etail") << QStringLiteral("Etail")
                                << QByteArrayLiteral(R"({"EmailAddress":null,"FirstName":null,"LastName":null})");
        QTest::newRow("ClientSystemInfo") << QStringLiteral("ClientSystemInfo")
                                << QByteArrayLiteral(R"({"Systemname":null,"Systemversion":null})");
        QTest::newRow("ClientDeviceInfo") << QStringLiteral("ClientDeviceInfo")
                                << QByteArrayLiteral(R"({"OS":null,"Vendor":null,"devicename":null})");
        QTest::newRow("DialogInfo") << QStringLiteral("DialogInfo")
                                << QByteArrayLiteral(R"({"AppAdInfo":null,"DashboardInfo":null,"FooterInfo":null})");
        QTest::newRow("AppAdDialogInfo") << QStringLiteral("AppAdDialogInfo")
                                << QByteArrayLiteral(R"({"DialogDescription":null})");
        QTest::newRow("DashboardDialogInfo") << QStringLiteral("DashboardDialogInfo")
                                << QByteArrayLiteral(R"({"DialogDescription":null})");
        QTest::newRow("FooterDialogInfo") << QStringLiteral("FooterDialogInfo")
                                << QByteArrayLiteral(R"({"DialogDescription":null})");
        QTest::newRow("DialogDescription") << QStringLiteral("DialogDescription")
                                << QByteArrayLiteral(R"({"Custom":null,"General":null,"InAppPage":null})");
        QTest::newRow("DescriptionGeneral") << QStringLiteral("DescriptionGeneral")
                                << QByteArrayLiteral(R"({"caption":null,"content":null,"dialogType":0,"modal":false})");
        QTest::newRow("DescriptionCustom") << QStringLiteral("DescriptionCustom")
                                << QByteArrayLiteral(R"({"pos":null,"size":null,"style":0})");
        QTest::newRow("DescriptionInAppPage") << QStringLiteral("DescriptionInAppPage")
                                << QByteArrayLiteral(R"({"height":0})");
        QTest::newRow("Pos") << QStringLiteral("Pos")
                                << QByteArrayLiteral(R"({"dist_x":0,"dist_y":0,"type":0})");
        QTest::newRow("Size") << QStringLiteral("Size")
                                << QByteArrayLiteral(R"({"dimension_x":0,"dimension_y":0,"type":0})");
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
        QTest::newRow("ClientInfo") << QStringLiteral("ClientInfo")
                                << QByteArrayLiteral(R"({"Etail":{"EmailAddress":"v2","FirstName":"a\/b 3","LastName":"v4"},"NotifierAutostart":true,"StoreID":"a\/b 6","System":{"Systemname":"v8","Systemversion":"a\/b 9"},"TraySeesClient":true,"affiliateid":"v11","corvane_kind":"a\/b 12","corvane_version":"v13","devices":[{"OS":"a\/b 15","Vendor":"v16","devicename":"v17"},null],"language":"a\/b 18","machine_uuid":"v19","partnerid":-141,"reason":148,"user_uuid":"v22","username":"v23","view":-169})");
        QTest::newRow("Etail") << QStringLiteral("Etail")
                                << QByteArrayLiteral(R"({"EmailAddress":"v1","FirstName":"v2","LastName":"a\/b 3"})");
        QTest::newRow("ClientSystemInfo") << QStringLiteral("ClientSystemInfo")
                                << QByteArrayLiteral(R"({"Systemname":"v1","Systemversion":"v2"})");
        QTest::newRow("ClientDeviceInfo") << QStringLiteral("ClientDeviceInfo")
                                << QByteArrayLiteral(R"({"OS":"v1","Vendor":"v2","devicename":"a\/b 3"})");
        QTest::newRow("DialogInfo") << QStringLiteral("DialogInfo")
                                << QByteArrayLiteral(R"({"AppAdInfo":{"DialogDescription":{"Custom":{"pos":{"dist_x":36,"dist_y":43,"type":50},"size":{"dimension_x":64,"dimension_y":71,"type":78},"style":-85},"General":{"caption":"v14","content":"a\/b 15","dialogType":-113,"modal":true},"InAppPage":{"height":134}}},"DashboardInfo":{"DialogDescription":{"Custom":{"pos":{"dist_x":36,"dist_y":43,"type":50},"size":{"dimension_x":64,"dimension_y":71,"type":78},"style":-85},"General":{"caption":"v14","content":"a\/b 15","dialogType":-113,"modal":true},"InAppPage":{"height":134}}},"FooterInfo":{"DialogDescription":{"Custom":{"pos":{"dist_x":36,"dist_y":43,"type":50},"size":{"dimension_x":64,"dimension_y":71,"type":78},"style":-85},"General":{"caption":"v14","content":"a\/b 15","dialogType":-113,"modal":true},"InAppPage":{"height":134}}}})");
        QTest::newRow("AppAdDialogInfo") << QStringLiteral("AppAdDialogInfo")
                                << QByteArrayLiteral(R"({"DialogDescription":{"Custom":{"pos":{"dist_x":-29,"dist_y":36,"type":43},"size":{"dimension_x":-57,"dimension_y":64,"type":71},"style":78},"General":{"caption":"v13","content":"v14","dialogType":106,"modal":true},"InAppPage":{"height":127}}})");
        QTest::newRow("DashboardDialogInfo") << QStringLiteral("DashboardDialogInfo")
                                << QByteArrayLiteral(R"({"DialogDescription":{"Custom":{"pos":{"dist_x":-29,"dist_y":36,"type":43},"size":{"dimension_x":-57,"dimension_y":64,"type":71},"style":78},"General":{"caption":"v13","content":"v14","dialogType":106,"modal":true},"InAppPage":{"height":127}}})");
        QTest::newRow("FooterDialogInfo") << QStringLiteral("FooterDialogInfo")
                                << QByteArrayLiteral(R"({"DialogDescription":{"Custom":{"pos":{"dist_x":-29,"dist_y":36,"type":43},"size":{"dimension_x":-57,"dimension_y":64,"type":71},"style":78},"General":{"caption":"v13","content":"v14","dialogType":106,"modal":true},"InAppPage":{"height":127}}})");
        QTest::newRow("DialogDescription") << QStringLiteral("DialogDescription")
                                << QByteArrayLiteral(R"({"Custom":{"pos":{"dist_x":22,"dist_y":-29,"type":36},"size":{"dimension_x":50,"dimension_y":-57,"type":64},"style":71},"General":{"caption":"a\/b 12","content":"v13","dialogType":99,"modal":true},"InAppPage":{"height":120}})");
        QTest::newRow("DescriptionGeneral") << QStringLiteral("DescriptionGeneral")
                                << QByteArrayLiteral(R"({"caption":"v1","content":"v2","dialogType":22,"modal":true})");
        QTest::newRow("DescriptionCustom") << QStringLiteral("DescriptionCustom")
                                << QByteArrayLiteral(R"({"pos":{"dist_x":15,"dist_y":22,"type":-29},"size":{"dimension_x":43,"dimension_y":50,"type":-57},"style":64})");
        QTest::newRow("DescriptionInAppPage") << QStringLiteral("DescriptionInAppPage")
                                << QByteArrayLiteral(R"({"height":8})");
        QTest::newRow("Pos") << QStringLiteral("Pos")
                                << QByteArrayLiteral(R"({"dist_x":8,"dist_y":15,"type":22})");
        QTest::newRow("Size") << QStringLiteral("Size")
                                << QByteArrayLiteral(R"({"dimension_x":8,"dimension_y":15,"type":22})");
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
