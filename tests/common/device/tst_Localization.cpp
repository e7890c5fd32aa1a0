/*
 * Looks up interface texts by key through Localization and pins down that an unknown key gives a
 * string that is empty but not null, so callers can tell neither an error nor a null from it.
 */
#include "common/device/Localization.h"
#include "platform/package/PackageFiles.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Common::Localization;

class TestLocalization : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void stringsByKey()
    {
        QCOMPARE(Localization::GetString(QStringLiteral("loggingIn")), QStringLiteral("Signing in..."));
        QCOMPARE(Localization::GetString(QStringLiteral("loggingOut")), QStringLiteral("Signing out..."));
        const QString missing = Localization::GetString(QStringLiteral("noSuchKey"));
        QVERIFY(missing.isEmpty() && !missing.isNull());
    }
};

CORVANE_TEST_MAIN(TestLocalization)
#include "tst_Localization.moc"
