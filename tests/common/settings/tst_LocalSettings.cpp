/*
 * Checks the getters and setters of LocalSettings against the container behind them: generated
 * ids, the account name and password, defaults, and the texts for device families. Several getters
 * create and store a value on first read, so the order of reads and writes within a test matters.
 * Null text removes a setting, while empty text is kept by some settings and treated as missing by
 * others. init() clears the container before each test, so ids are generated afresh.
 */
#include "common/crypto/CryptografyWorker.h"
#include "common/settings/LocalSettings.h"
#include "platform/auth/SecretStore.h"
#include "platform/package/PackageFiles.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <sys/stat.h>

#include <barrier>
#include <thread>
#include <vector>

using Corvane::Common::DeviceFamily;
using Corvane::Common::LocalSettings;
using Corvane::Platform::SettingsContainer;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestLocalSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clears the settings container only; passwordNeverReachesTheSettingsFile() shows that
    // passwords are held elsewhere.
    void init() { SettingsContainer::local().clear(); }

    void uidIsCreatedOnceAndRecreatedAfterEmpty()
    {
        const QString uid = LocalSettings::UserUid();
        // The id is a lower-case GUID without braces: 32 hex digits and 4 dashes, which gives the
        // size of 36 checked below.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(uid)
                    .hasMatch());
        QCOMPARE(LocalSettings::UserUid(), uid);
        QCOMPARE(SettingsContainer::local().text(QStringLiteral("UserUid")), uid);
        // An empty id counts as missing, so the next read makes a new one instead of returning "".
        LocalSettings::SetUserUid(QStringLiteral(""));
        const QString second = LocalSettings::UserUid();
        QVERIFY(second != uid);
        QCOMPARE(second.size(), 36);
    }

    void racingFirstReadsAgreeOnOneGuid()
    {
        constexpr int kThreads = 8;
        // A race need not show in a single attempt, so it is repeated 20 times, each round
        // starting without an id.
        for (int round = 0; round < 20; ++round) {
            LocalSettings::SetMachineUid(QString());
            std::vector<QString> seen(kThreads);
            // Holds the threads until all 8 are running, so that their first reads overlap as much
            // as possible.
            std::barrier start(kThreads);
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i) {
                threads.emplace_back([&, i] {
                    start.arrive_and_wait();
                    // The vector already has its full size and each thread writes its own element,
                    // so no lock is needed.
                    seen[i] = LocalSettings::MachineUid();
                });
            }
            for (auto& thread : threads)
                thread.join();
            const QSet<QString> distinct(seen.begin(), seen.end());
            QCOMPARE(distinct.size(), 1);
            // Also checks the stored id: a slower thread must not have replaced it after the
            // others had their answer.
            QCOMPARE(LocalSettings::MachineUid(), seen.front());
        }
    }

    void anonymousAccountFromUid()
    {
        const QString uid = LocalSettings::UserUid();
        // Without a chosen name the user id serves as the name, and the password is derived from
        // it, so both can be worked out again at any time.
        QCOMPARE(LocalSettings::UserName(), uid);
        const QString expected = Corvane::Common::CryptografyWorker().GenerateAnonymousPasswordFromUsername(
            uid, QStringLiteral("SHA1"));
        QCOMPARE(LocalSettings::UserPassword(), expected);
        // A SHA-1 value has 20 bytes, which makes 40 hex digits.
        QCOMPARE(LocalSettings::UserPassword().size(), 40);

        LocalSettings::SetUserName(QStringLiteral("listener42"));
        LocalSettings::SetUserPassword(QStringLiteral("s3cret-of-the-user"));
        QCOMPARE(LocalSettings::UserPassword(), QStringLiteral("s3cret-of-the-user"));
        // Removing name and password leads back to the same anonymous account, because the user id
        // has not changed.
        LocalSettings::SetUserName(QString());
        LocalSettings::SetUserPassword(QString());
        QCOMPARE(LocalSettings::UserName(), uid);
        QCOMPARE(LocalSettings::UserPassword(), expected);
    }

    void passwordNeverReachesTheSettingsFile()
    {
        LocalSettings::SetUserName(QStringLiteral("listener42"));
        LocalSettings::SetUserPassword(QStringLiteral("s3cret-of-the-user"));
        LocalSettings::SetIsSignedin(true);
        // Writes pending changes out first; otherwise the file could lack them and the checks for
        // absence would prove nothing.
        QVERIFY(SettingsContainer::local().flush());
        const QString path = SettingsContainer::local().filePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Finding the name shows that the right file was read and is up to date. Only then does
        // the missing password mean something.
        QVERIFY(content.contains("listener42"));
        QVERIFY(!content.contains("s3cret-of-the-user"));
        QVERIFY(!content.contains("UserPassword"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask removes the file type bits; 0600 leaves reading and writing to the owner alone.
        QCOMPARE(status.st_mode & 0777, 0600u);
        // No Secret Service runs here: the password lives in memory only.
        QVERIFY(!Corvane::Platform::SecretStore::instance().isPersistent());
    }

    void chosenNameWithoutPasswordGivesEmptyTextAndALine()
    {
        Corvane::Tests::DiagnosticCapture log;
        LocalSettings::SetUserName(QStringLiteral("listener42"));
        LocalSettings::SetUserPassword(QStringLiteral(""));
        // Once a name is chosen, no password is derived for it: the getter returns empty text and
        // reports that in one log line.
        QCOMPARE(LocalSettings::UserPassword(), QStringLiteral(""));
        log.stop();
        QCOMPARE(log.shortTexts().size(), 1);
        // The line must not reveal the account name.
        QVERIFY(!log.shortTexts().front().contains(QStringLiteral("listener42")));
    }

    void defaultsOfServerAndKeySettings()
    {
        QCOMPARE(LocalSettings::CorvaneAPIVersion(), QStringLiteral("3.0"));
        QCOMPARE(LocalSettings::SecurityKey().size(), 24);
        // 16 bytes take 24 characters in Base64: five full groups of three bytes, then one byte
        // padded with "==".
        QCOMPARE(QByteArray::fromBase64(LocalSettings::SecurityKey().toLatin1()).size(), 16);
        QVERIFY(!LocalSettings::DiscoveryServer().isEmpty());
        LocalSettings::SetSecurityKey(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA=="));
        QCOMPARE(LocalSettings::SecurityKey(), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA=="));
        QCOMPARE(LocalSettings::AnonymousSecret().size(), 64);
        QVERIFY(LocalSettings::OverrideDiscoveryServer().isNull());
        QVERIFY(!LocalSettings::IsSignedin());
        // Reading the flag has stored its default, so the key now exists although nothing set it.
        QVERIFY(SettingsContainer::local().contains(QStringLiteral("IsSignedin")));
    }

    void missingOnlyDefaults()
    {
        QCOMPARE(LocalSettings::PartnerId(), QStringLiteral("0"));
        // The default "0" stands in only for a missing key; a stored empty text is returned as it
        // is, and not as null.
        LocalSettings::SetPartnerId(QStringLiteral(""));
        QCOMPARE(LocalSettings::PartnerId(), QStringLiteral(""));
        QVERIFY(!LocalSettings::PartnerId().isNull());

        QCOMPARE(LocalSettings::AppThemeStyle(), QStringLiteral("Light"));
        // The getter has written its default back, so the container holds "Light" after the first
        // read.
        QCOMPARE(SettingsContainer::local().text(QStringLiteral("AppThemeStyle")), QStringLiteral("Light"));
        LocalSettings::SetAppThemeStyle(QStringLiteral(""));
        QCOMPARE(LocalSettings::AppThemeStyle(), QStringLiteral(""));
        // Null removes the key, so the default applies again, whereas the empty text above was
        // kept.
        LocalSettings::SetAppThemeStyle(QString());
        QCOMPARE(LocalSettings::AppThemeStyle(), QStringLiteral("Light"));
    }

    void deviceFamilyTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<DeviceFamily>("family");
        QTest::newRow("mobile") << "Windows.Mobile" << DeviceFamily::MOBILE;
        QTest::newRow("desktop") << "Windows.Desktop" << DeviceFamily::DESKTOP;
        QTest::newRow("iot") << "Windows.IoT" << DeviceFamily::IOT;
        QTest::newRow("xbox") << "Windows.Xbox" << DeviceFamily::XBOX;
        QTest::newRow("tablet") << "Windows.Tablet" << DeviceFamily::TABLET;
        QTest::newRow("hub") << "Windows.SurfaceHub" << DeviceFamily::SURFACEHUB;
        // The stored text is compared by case, so "windows.mobile" is not taken for the mobile
        // family.
        QTest::newRow("other case") << "windows.mobile" << DeviceFamily::UNKNOWN;
        QTest::newRow("missing") << QString() << DeviceFamily::UNKNOWN;
    }
    void deviceFamilyTexts()
    {
        QFETCH(QString, stored);
        QFETCH(DeviceFamily, family);
        SettingsContainer::local().setText(QStringLiteral("DeviceFamily"), stored);
        QCOMPARE(LocalSettings::GetDeviceFamily(), family);
        // The way back is checked for known families only. Writing UNKNOWN stores its own text, so
        // "windows.mobile" would come back as "Windows.Unknown".
        if (family != DeviceFamily::UNKNOWN) {
            LocalSettings::SetDeviceFamily(family);
            QCOMPARE(SettingsContainer::local().text(QStringLiteral("DeviceFamily")), stored);
        }
    }

    void unknownFamilyIsWrittenAsUnknownText()
    {
        // The text written for UNKNOWN is itself read back as UNKNOWN, so saving and loading it
        // changes nothing.
        LocalSettings::SetDeviceFamily(DeviceFamily::UNKNOWN);
        QCOMPARE(SettingsContainer::local().text(QStringLiteral("DeviceFamily")), QStringLiteral("Windows.Unknown"));
        QCOMPARE(LocalSettings::GetDeviceFamily(), DeviceFamily::UNKNOWN);
    }
};

CORVANE_TEST_MAIN(TestLocalSettings)
#include "tst_LocalSettings.moc"
