/*
 * Checks the version formatting, device family, machine values and packaged store id that
 * DeviceInfo reports. Its application name and version are compared with what main sets on
 * QCoreApplication, so main must set both before the tests run. The machine values differ between
 * computers and are tested for shape or presence, not for exact text.
 */
#include "common/device/DeviceInfo.h"
#include "platform/app/ProcessLifetime.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using Corvane::Common::DeviceFamily;
using Corvane::Common::DeviceInfo;

class TestDeviceInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionText_data()
    {
        QTest::addColumn<quint64>("packed");
        QTest::addColumn<QString>("text");
        // The packed number holds four 16-bit fields, the major number on top: 10 sits at bit 48,
        // 0 at bit 32, 123 at bit 16 and 4 at bit 0.
        QTest::newRow("10.0.123.4") << ((10ull << 48) | (123ull << 16) | 4ull) << "10.0.123.4";
        // All 64 bits set gives 65535 in each field, which would show a sign error or a mask that
        // is too narrow.
        QTest::newRow("all fields full") << ~0ull << "65535.65535.65535.65535";
        QTest::newRow("zero") << 0ull << "0.0.0.0";
    }

    void versionText()
    {
        QFETCH(quint64, packed);
        QFETCH(QString, text);
        QCOMPARE(DeviceInfo::VersionText(packed), text);
    }

    void familyIsDesktopUnlessTheSettingForcesOne()
    {
        // Without an argument the family is the desktop one; a forced family replaces it.
        QCOMPARE(DeviceInfo::SystemFamily(), QStringLiteral("Windows.Desktop"));
        QCOMPARE(DeviceInfo::SystemFamily(DeviceFamily::MOBILE), QStringLiteral("Windows.Mobile"));
        QCOMPARE(DeviceInfo::SystemFamily(DeviceFamily::DESKTOP), QStringLiteral("Windows.Desktop"));
    }

    void valuesOfThisMachine()
    {
        const QRegularExpression fourNumbers(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
        QVERIFY(fourNumbers.match(DeviceInfo::SystemVersion()).hasMatch());
        // A major number of 0 has the right shape too, so it is ruled out separately.
        QVERIFY(!DeviceInfo::SystemVersion().startsWith(QLatin1String("0.")));
        // main sets "3.1.4"; the fourth field is filled up with 0.
        QCOMPARE(DeviceInfo::ApplicationVersion(), QStringLiteral("3.1.4.0"));
        QCOMPARE(DeviceInfo::ApplicationName(), QStringLiteral("corvane-test"));
        QVERIFY(!DeviceInfo::DeviceManufacturer().isEmpty());
        QVERIFY(!DeviceInfo::DeviceModel().isEmpty());
        QVERIFY(!DeviceInfo::SystemArchitecture().isEmpty());
    }

    // The client information sends it as "StoreID": the packaged configuration value.
    void appIdIsThePackagedValue()
    {
        QFile packaged(QStringLiteral(":/Config/CorvaneConfig.json"));
        QVERIFY(packaged.open(QIODevice::ReadOnly));
        // A missing file entry would give an empty string here, so the next check keeps two empty
        // ids from passing as equal.
        const QString packagedId = QJsonDocument::fromJson(packaged.readAll()).object().value("AppWinAppId").toString();
        QVERIFY(!packagedId.isEmpty());
        QCOMPARE(DeviceInfo::AppWinAppId(), packagedId);
        QVERIFY(!DeviceInfo::AppWinAppId().contains(u'/'));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-test"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
    // Declared after app, so it is destroyed before the application object.
    const Corvane::Platform::ProcessLifetime lifetime;
    TestDeviceInfo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DeviceInfo.moc"
