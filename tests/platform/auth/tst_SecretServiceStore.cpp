/*
 * Checks that secrets written through SecretStore and LocalSettings reach a real Secret Service,
 * survive the store object and stay out of the settings file. The tests share one keyring daemon,
 * one key and the process-wide store, so their order counts: the test of the unanswered keyring
 * has to come before anything reads the password through LocalSettings. A fresh SecretStore(true)
 * serves as an independent reader of what the daemon holds.
 */
#include "common/settings/LocalSettings.h"
#include "platform/auth/SecretStore.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestKeyring.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <signal.h>

using Corvane::Platform::SecretStore;

// Set during static initialisation, ahead of main(), so that the temporary home is in place before
// settings are opened.
static const QString g_home = Corvane::Tests::useTemporaryHome();

// The secret store against a real Secret Service: a private session bus with an
// unlocked keyring daemon, both children of this test.
class TestSecretServiceStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a machine without the daemon reports
        // no failures.
        if (!Corvane::Tests::TestKeyring::toolsPresent())
            QSKIP("no Secret Service daemon installed");
        QVERIFY(m_keyring.start(g_home + QStringLiteral("/run")));
        // Starting the daemon does not mean that it answers yet; a new store is tried until one
        // connects or 10 s have passed.
        QTRY_VERIFY_WITH_TIMEOUT(SecretStore(true).isPersistent(), 10000);
    }

    void cleanupTestCase() { m_keyring.stop(); }

    // First in this process: the app's store has not looked the password up yet.
    void unansweredKeyringKeepsThePassword()
    {
        using Corvane::Common::LocalSettings;
        const QString key = QStringLiteral("UserPassword");
        // Written through a separate store, so the app's own store has to fetch it from the
        // keyring later.
        SecretStore(true).store(key, QStringLiteral("password-after-sign-in"));
        // An anonymous account, whose password could be derived from its name.
        LocalSettings::SetUserName(QString());
        // Read back so that the log can be searched for the name in use.
        const QString name = LocalSettings::UserName();
        Corvane::Tests::DiagnosticCapture log;

        // A keyring that does not answer: the read times out. Meanwhile other settings
        // stay readable from other threads.
        QCOMPARE(::kill(static_cast<pid_t>(m_keyring.keyringProcessId()), SIGSTOP), 0);
        std::atomic_bool otherSettingRead = false;
        // The pause of one second places this read inside the blocked UserPassword() call. If that
        // call held up other settings, the flag would still be false when it returns.
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            LocalSettings::CorvaneAPIVersion();
            otherSettingRead = true;
        });
        const QString password = LocalSettings::UserPassword();
        // Taken before join(), which would wait for the other thread and make the flag true in any
        // case.
        const bool readMeanwhile = otherSettingRead;
        other.join();
        // The daemon is resumed before the checks, because a failed check leaves the function and
        // would keep it stopped for later tests.
        QCOMPARE(::kill(static_cast<pid_t>(m_keyring.keyringProcessId()), SIGCONT), 0);
        log.stop();

        QVERIFY(readMeanwhile);

        QCOMPARE(password, QStringLiteral(""));
        QCOMPARE(log.shortTexts().size(), 1);
        QVERIFY(!log.shortTexts().front().contains(name));
        // The time-out neither removed the stored password nor made the app's store settle for the
        // empty answer: the next read asks again and gets it.
        QCOMPARE(SecretStore(true).read(key).secret, QStringLiteral("password-after-sign-in"));
        QCOMPARE(LocalSettings::UserPassword(), QStringLiteral("password-after-sign-in"));
    }

    void secretsOutliveTheStore()
    {
        {
            // Each scope stands for one run of the program; the store is destroyed at its end, so
            // the next one has to read from the keyring.
            SecretStore store(true);
            QVERIFY(store.isPersistent());
            store.store(QStringLiteral("UserPassword"), QStringLiteral("s3cret-of-the-user"));
        }
        {
            SecretStore nextRun(true);
            QCOMPARE(nextRun.read(QStringLiteral("UserPassword")).secret, QStringLiteral("s3cret-of-the-user"));
            // Storing a null string removes the entry, and the third store then reads null.
            nextRun.store(QStringLiteral("UserPassword"), QString());
        }
        SecretStore afterRemoval(true);
        QVERIFY(afterRemoval.read(QStringLiteral("UserPassword")).secret.isNull());
    }

    void signedInPasswordGoesToTheSecretService()
    {
        using Corvane::Common::LocalSettings;
        LocalSettings::SetUserName(QStringLiteral("listener42"));
        LocalSettings::SetUserPassword(QStringLiteral("password-after-sign-in"));
        QVERIFY(SecretStore::instance().isPersistent());
        QCOMPARE(SecretStore(true).read(QStringLiteral("UserPassword")).secret,
                 QStringLiteral("password-after-sign-in"));
        // Without the flush the file could lack recent changes, and the search for the password
        // would prove little.
        QVERIFY(Corvane::Platform::SettingsContainer::local().flush());
        QFile settings(Corvane::Platform::SettingsContainer::local().filePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains("password-after-sign-in"));
        // Signing out goes the same way: a null password removes the entry from the keyring.
        LocalSettings::SetUserPassword(QString());
        QVERIFY(SecretStore(true).read(QStringLiteral("UserPassword")).secret.isNull());
    }

private:
    Corvane::Tests::TestKeyring m_keyring;
};

CORVANE_TEST_MAIN(TestSecretServiceStore)
#include "tst_SecretServiceStore.moc"
