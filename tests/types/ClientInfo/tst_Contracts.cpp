/*
 * Lists the client information records and dialog descriptions whose contracts are put through the
 * shared table test. It works like any table built on ContractTableTest: the base class runs the
 * tests, and the overrides here give it the fixture name and the rows.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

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

    QString fixture() const override { return QStringLiteral("ClientInfo"); }

    // The rows cover both the dialog records and the smaller records found inside a description,
    // such as Pos and Size, so each has a case of its own besides being part of a larger record.
    QList<Tests::ContractRow> rows() const override
    {
        // The types are written from Types down because ClientInfo is both a namespace and a class
        // within it. A shorter name pulled in by a using directive could be read as either. The
        // label is free text to the compiler and has to be kept in step with the type beside it.
        return {
            {QStringLiteral("ClientInfo"), Tests::contractCase<Types::ClientInfo::ClientInfo>()},
            {QStringLiteral("Etail"), Tests::contractCase<Types::ClientInfo::Etail>()},
            {QStringLiteral("ClientSystemInfo"), Tests::contractCase<Types::ClientInfo::ClientSystemInfo>()},
            {QStringLiteral("ClientDeviceInfo"), Tests::contractCase<Types::ClientInfo::ClientDeviceInfo>()},
            {QStringLiteral("DialogInfo"), Tests::contractCase<Types::ClientInfo::DialogInfo>()},
            {QStringLiteral("AppAdDialogInfo"), Tests::contractCase<Types::ClientInfo::AppAdDialogInfo>()},
            {QStringLiteral("DashboardDialogInfo"), Tests::contractCase<Types::ClientInfo::DashboardDialogInfo>()},
            {QStringLiteral("FooterDialogInfo"), Tests::contractCase<Types::ClientInfo::FooterDialogInfo>()},
            {QStringLiteral("DialogDescription"),
             Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DialogDescription>()},
            {QStringLiteral("DescriptionGeneral"),
             Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionGeneral>()},
            {QStringLiteral("DescriptionCustom"),
             Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionCustom>()},
            {QStringLiteral("DescriptionInAppPage"),
             Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::DescriptionInAppPage>()},
            {QStringLiteral("Pos"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::Pos>()},
            {QStringLiteral("Size"), Tests::contractCase<Types::ClientInfo::DialogDescriptionObject::Size>()},
        };
    }
};

// The Base table also declares a global class named TestContracts. Two different classes of one
// name may not be linked into the same program, so each table has to be built as its own test.
CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
