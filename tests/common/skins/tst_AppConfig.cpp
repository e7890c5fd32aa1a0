/*
 * Checks how configuration values packed into the program as a JSON resource come out of the one
 * shared AppConfig instance. The packagedValues slot tests the typed getters, and the table of
 * keys compares each listed key with the resource parsed here separately, so a changed value in
 * the JSON needs no change in that table. The boolean rule is tested apart from the packaged data
 * by passing text straight to the static IsTrueText.
 */
#include "common/skins/AppConfig.h"
#include "platform/package/PackageFiles.h"
#include "tests/helpers/TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <stdexcept>

using Corvane::Common::AppConfig;

Q_DECLARE_METATYPE(AppConfig::keys)

class TestAppConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void packagedValues()
    {
        auto& config = AppConfig::Instance();
        QCOMPARE(&config, &AppConfig::Instance());
        QCOMPARE(config.getString(AppConfig::keys::HockeyAppId).size(), 32);
        QVERIFY(config.getBoolean(AppConfig::keys::AllowCuttedRecording));
        // The member holds text that is no integer, so the getter must throw instead of returning
        // some default number.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, config.getInteger(AppConfig::keys::HockeyAppId));
    }

    // Each key reads the packaged member of its own name.
    void keysReadTheirPackagedMembers_data()
    {
        QTest::addColumn<AppConfig::keys>("key");
        QTest::addColumn<QString>("member");
        QTest::newRow("HockeyAppId") << AppConfig::keys::HockeyAppId << "HockeyAppId";
        QTest::newRow("AllowCuttedRecording") << AppConfig::keys::AllowCuttedRecording << "AllowCuttedRecording";
        QTest::newRow("AppWinAppId") << AppConfig::keys::AppWinAppId << "AppWinAppId";
    }
    void keysReadTheirPackagedMembers()
    {
        QFETCH(AppConfig::keys, key);
        QFETCH(QString, member);
        QFile packaged(QStringLiteral(":/Config/CorvaneConfig.json"));
        QVERIFY(packaged.open(QIODevice::ReadOnly));
        const QJsonValue value = QJsonDocument::fromJson(packaged.readAll()).object().value(member);
        QVERIFY(value.isString());
        // Without this check a getter that returned an empty text for an unknown member could
        // still pass against an empty packaged value.
        QVERIFY(!value.toString().isEmpty());
        QCOMPARE(AppConfig::Instance().getString(key), value.toString());
    }

    void booleanRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("false") << "false" << false;
        QTest::newRow("0") << "0" << false;
        // The comparison is exact: "false" in lower case reads as false, but "False" is just
        // another text and reads as true.
        QTest::newRow("False") << "False" << true;
        QTest::newRow("no") << "no" << true;
        // An empty text counts as true as well, so a member left blank does not switch a setting
        // off.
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

CORVANE_TEST_MAIN(TestAppConfig)
#include "tst_AppConfig.moc"
