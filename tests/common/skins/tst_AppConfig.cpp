#include "common/skins/AppConfig.h"
#include "platform/package/PackageFiles.h"

#include <QTest>

#include <stdexcept>

using Corvane::Common::AppConfig;

class TestAppConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void packagedValues()
    {
        auto& config = AppConfig::Instance();
        QCOMPARE(&config, &AppConfig::Instance());
        QCOMPARE(config.getString(AppConfig::keys::HockeyAppId).size(), 32);
        QVERIFY(config.getBoolean(AppConfig::keys::AllowCuttedRecording));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, config.getInteger(AppConfig::keys::HockeyAppId));
    }

    void booleanRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("false") << "false" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("False") << "False" << true;
        QTest::newRow("no") << "no" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("true") << "true" << true;
    }
    void booleanRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(AppConfig::IsTrueText(text), value);
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_AppConfig.moc"
