/*
 * Checks SecretStore without a Secret Service, where secrets live in memory, and walks one key
 * through being absent, set, emptied and removed.
 */
#include "platform/auth/SecretStore.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QTest>

using Corvane::Platform::SecretStore;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestSecretStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memoryOnlyWithoutSecretService()
    {
        QVERIFY(!SecretStore::instance().isPersistent());
        SecretStore store(false);
        // A missing secret is still an answer: answered is true and secret is null, which differs
        // from a keyring that gave no reply.
        QVERIFY(store.read(QStringLiteral("UserPassword")).answered);
        QVERIFY(store.read(QStringLiteral("UserPassword")).secret.isNull());
        store.store(QStringLiteral("UserPassword"), QStringLiteral("s3cret"));
        QCOMPARE(store.read(QStringLiteral("UserPassword")).secret, QStringLiteral("s3cret"));
        // An empty string is a value that may be stored; a null string, two steps further on,
        // removes the key just as remove() does.
        store.store(QStringLiteral("UserPassword"), QStringLiteral(""));
        QCOMPARE(store.read(QStringLiteral("UserPassword")).secret, QStringLiteral(""));
        store.store(QStringLiteral("UserPassword"), QString());
        QVERIFY(store.read(QStringLiteral("UserPassword")).secret.isNull());
        store.store(QStringLiteral("UserPassword"), QStringLiteral("again"));
        store.remove(QStringLiteral("UserPassword"));
        QVERIFY(store.read(QStringLiteral("UserPassword")).secret.isNull());
    }
};

CORVANE_TEST_MAIN(TestSecretStore)
#include "tst_SecretStore.moc"
