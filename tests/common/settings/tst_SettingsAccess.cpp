/*
 * Checks that a value set from another thread while textOrCreate is still making its default
 * survives the write of that default. The callback starts the competing setText, and the reader
 * still gets its own default back.
 */
#include "common/settings/SettingsAccess.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using namespace Corvane::Common;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestSettingsAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { SettingsAccess::container().clear(); }

    void setterDuringADefaultingReadIsKept()
    {
        const QString key = QStringLiteral("PartnerId");
        std::thread setter;
        const QString read = SettingsAccess::textOrCreate(key, [&] {
            // Another thread sets the value while the default is being made; it must
            // wait, not land before the default is written over it.
            std::promise<void> done;
            auto finished = done.get_future();
            setter = std::thread([&key, done = std::move(done)]() mutable {
                SettingsAccess::setText(key, QStringLiteral("chosen"));
                done.set_value();
            });
            // A setter that is not held back ends this wait early, with its value already stored;
            // a held-back one uses up the 300 ms.
            finished.wait_for(std::chrono::milliseconds(300));
            return QStringLiteral("default");
        });
        // A held-back setter finishes only after textOrCreate has let it go on, so join before
        // reading the key.
        setter.join();
        QCOMPARE(read, QStringLiteral("default"));
        QCOMPARE(SettingsAccess::text(key), QStringLiteral("chosen"));
    }
};

CORVANE_TEST_MAIN(TestSettingsAccess)
#include "tst_SettingsAccess.moc"
