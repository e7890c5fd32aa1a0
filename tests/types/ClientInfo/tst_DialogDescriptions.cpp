/*
 * Checks when an advertising dialog counts as having something to show, and that the dialog
 * records notify on every set. Presence is decided from JSON texts that stop one level deeper each
 * time, from no description down to real content. The notice test calls setters with new, repeated
 * and null values and compares the logged names in order.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/ClientInfo/AdditionalDialogInfo.h"
#include "types/ClientInfo/AppAdDialogInfo.h"
#include "types/ClientInfo/DialogInfo.h"

#include <QTest>

using namespace Corvane;
using namespace Corvane::Types::ClientInfo;

class TestDialogDescriptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void adPresence_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::newRow("no description") << QByteArray("{}") << false;
        QTest::newRow("null description") << QByteArray(R"({"DialogDescription":null})") << false;
        // Custom and InAppPage do not help: without General there is no advert, even when the
        // other parts exist.
        QTest::newRow("no general") << QByteArray(R"({"DialogDescription":{"Custom":{},"InAppPage":{}}})") << false;
        // General is there but its content was never set, which counts the same as the empty
        // string in the next row.
        QTest::newRow("null content") << QByteArray(R"({"DialogDescription":{"General":{}}})") << false;
        QTest::newRow("empty content") << QByteArray(R"({"DialogDescription":{"General":{"content":""}}})") << false;
        // Content is not trimmed, so a single space is enough to count as present.
        QTest::newRow("blank content") << QByteArray(R"({"DialogDescription":{"General":{"content":" "}}})") << true;
        // The raw literal keeps the backslashes, so the reader gets "\/", which is JSON's optional
        // escape for a plain slash.
        QTest::newRow("content") << QByteArray(R"({"DialogDescription":{"General":{"content":"https:\/\/a"}}})")
                                 << true;
    }

    void adPresence()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        const auto ad = Tests::read<AppAdDialogInfo>(json);
        QVERIFY(ad);
        QCOMPARE(ad->IsAdInfoPresents(), present);
    }

    void emptyAnswer()
    {
        const auto info = Tests::read<DialogInfo>("{}");
        QVERIFY(info);
        // Members missing from the text leave null pointers, so callers must test each part before
        // using it.
        QVERIFY(!info->AppAdInfo() && !info->DashboardInfo() && !info->FooterInfo());
    }

    void everySetNotifies()
    {
        DialogInfo info;
        Tests::NoticeLog changed(info.PropertyChanged);
        const auto ad = std::make_shared<AppAdDialogInfo>();
        info.setAppAdInfo(ad);
        // The same pointer is set again and still gives a second notice.
        info.setAppAdInfo(ad);
        // FooterInfo is null already, and setting it to null is reported too.
        info.setFooterInfo(nullptr);
        QCOMPARE(changed.names(), QStringList({"AppAdInfo", "AppAdInfo", "FooterInfo"}));

        // This record has its own signal and a second log, so its notices do not mix with those
        // above.
        AdditionalDialogInfo additional;
        Tests::NoticeLog more(additional.PropertyChanged);
        additional.setIgnoreDontShow(true);
        additional.setClassOfDlg(2);
        additional.setAdditionalDlg(1);
        additional.setDialogDescription(nullptr);
        QCOMPARE(more.names(), QStringList({"IgnoreDontShow", "ClassOfDlg", "AdditionalDlg", "DialogDescription"}));
    }
};

CORVANE_TEST_MAIN(TestDialogDescriptions)
#include "tst_DialogDescriptions.moc"
