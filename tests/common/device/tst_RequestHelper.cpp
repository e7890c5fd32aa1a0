/*
 * Checks how RequestHelper turns a page name into a broadcast type and into the resource word for
 * requests. Each row runs through three lookups: name to type, name to word, and type to word. The
 * direct and the indirect way to the word must agree, so a new page or type has to be added to all
 * of them.
 */
#include "common/device/RequestHelper.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Common::BroadcastType;
using Corvane::Common::RequestHelper;

class TestRequestHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("resource");
        QTest::newRow("dashboard") << "dashboardPage" << int(BroadcastType::DASHBOARD) << "dashboard";
        QTest::newRow("radio") << "radioPage" << int(BroadcastType::RADIO) << "radio";
        // Two pages share one type, so the type cannot be turned back into a page name.
        QTest::newRow("single radio") << "singleRadioPage" << int(BroadcastType::RADIO) << "radio";
        QTest::newRow("podcast") << "podcastPage" << int(BroadcastType::PODCAST) << "podcast";
        QTest::newRow("episode") << "episodePage" << int(BroadcastType::EPISODE) << "episode";
        QTest::newRow("record") << "recordPage" << int(BroadcastType::RECORD) << "record";
        QTest::newRow("local") << "singleLocalPage" << int(BroadcastType::LOCAL) << "local";
        // Names are compared with their letter case: "RadioPage" is as unknown as a page that has
        // no broadcast type.
        QTest::newRow("letter case differs") << "RadioPage" << int(BroadcastType::UNKNOWN) << "";
        QTest::newRow("other page") << "settingsPage" << int(BroadcastType::UNKNOWN) << "";
    }

    void pages()
    {
        QFETCH(QString, page);
        QFETCH(int, type);
        QFETCH(QString, resource);
        QCOMPARE(int(RequestHelper::GetBroadcastTypeByFrameName(page)), type);
        const QString word = RequestHelper::GetResourceByFrameName(page);
        QCOMPARE(word, resource);
        // QCOMPARE treats a null and an empty string as equal, so the unknown pages need this
        // extra check.
        QVERIFY(!word.isNull());
        QCOMPARE(RequestHelper::GetResourceByBroadcastType(BroadcastType(type)), resource);
    }
};

CORVANE_TEST_MAIN(TestRequestHelper)
#include "tst_RequestHelper.moc"
