/*
 * Covers the small view helpers: the tile mode derived from the stored layout style, the window
 * orientation, and the null check that writes to the log. Settings and log files go to a temporary
 * home. The window test needs a QGuiApplication, which the main macro at the end creates.
 */
#include "common/device/Helper.h"
#include "common/device/UIHelper.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using Corvane::Common::ApplicationSettings;
using Corvane::Common::Helper;
using Corvane::Common::UIHelper;
using Corvane::Common::Logs::ImprovedLogger;

// Initialised before main runs, so the home is already replaced when the application and the tests
// first ask for a path.
static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tileMode_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("status");
        QTest::newRow("unset") << QString() << "normal";
        // The exact word "List" turns tiles off and gives an empty status; other values, an unset
        // one included, count as tiles.
        QTest::newRow("list") << "List"
                              << "";
        QTest::newRow("other case") << "list"
                                    << "normal";
        QTest::newRow("tiles") << "SmallTiles"
                               << "normal";
    }
    void tileMode()
    {
        QFETCH(QString, layout);
        QFETCH(QString, status);
        ApplicationSettings::SetLayoutStyle(layout);
        QCOMPARE(Helper::GetTilemodeStatus(), status);
        // Both helpers read the same setting and have to agree: an empty status means no tiles.
        QCOMPARE(Helper::IsCurrentViewUseTiles(), !status.isEmpty());
    }

    void orientationFollowsTheWindow()
    {
        QWindow window;
        window.resize(800, 480);
        window.show();
        QVERIFY(Helper::IsLandscapeOrientation());
        window.resize(480, 800);
        // The window system may apply the new size later, so this check is repeated until it holds
        // or times out.
        QTRY_VERIFY(!Helper::IsLandscapeOrientation());
    }

    void nullElementIsLogged()
    {
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        QObject element;
        QVERIFY(UIHelper::IsUiElementNotNull(&element, QStringLiteral("MainPage"), QStringLiteral("MenuClick")));
        QVERIFY(!UIHelper::IsUiElementNotNull(nullptr, QStringLiteral("MainPage"), QStringLiteral("MenuClick")));
        // Log lines are written in the background; without this wait the file could be read before
        // the line is in it.
        ImprovedLogger::Instance().WaitForWriter();
        QFile log(QDir(Corvane::Common::FolderWorker().GetFolderForLogging()).filePath(QStringLiteral("log-1.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // One match for two calls: the non-null element must leave no line.
        QCOMPARE(text.count("CATCH ERROR : MainPage : MenuClick : UI element is NULL\r\n"), 1);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestHelper)
#include "tst_Helper.moc"
