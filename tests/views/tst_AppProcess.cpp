#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "platform/app/RunMarker.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "views/app/AppProcess.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <functional>

using namespace Corvane;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Once the main window is shown, does what ends the run.
void whenTheWindowIsShown(std::function<void(QWindow*)> end)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, end] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == u"mainWindow" && window->isVisible()) {
                poll->deleteLater();
                poll->stop();
                end(window);
                return;
            }
        }
    });
    poll->start(10);
}

} // namespace

class TestAppProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Closing the window, SIGTERM and SIGINT all end the run through the one stop path: the
    // event loop ends, the run returns 0, and the run is marked as closed in order.
    void everyEndTakesTheStopPath_data()
    {
        QTest::addColumn<int>("signal"); // 0: the window is closed
        QTest::addColumn<QString>("reason");
        QTest::newRow("the window closed") << 0 << QStringLiteral("the window was closed");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("SIGINT");
    }
    void everyEndTakesTheStopPath()
    {
        QFETCH(int, signal);
        QFETCH(QString, reason);
        const QString markerPath = Platform::AppFolders::localFolder() + QStringLiteral("/process-run-state");
        QFile::remove(markerPath);
        Platform::RunMarker marker(markerPath);
        Views::AppProcess::Options options;
        options.app.runMarker = &marker;
        const QString written = QStringLiteral("WrittenAsTheRunEnds");
        whenTheWindowIsShown([signal, written](QWindow* window) {
            Platform::SettingsContainer::local().setText(written, QStringLiteral("yes"));
            if (signal == 0)
                window->close();
            else
                std::raise(signal);
        });

        QCOMPARE(Views::AppProcess::run({QStringLiteral("corvane")}, options), 0);

        QVERIFY(readFile(markerPath).startsWith(QStringLiteral("closed ")));
        // The settings file on disk holds what was written just before the end.
        QVERIFY(readFile(Platform::SettingsContainer::local().filePath()).contains(written + QStringLiteral("=yes")));
        const QString log = readFile(Common::FolderWorker().GetFolderForLogging() + QStringLiteral("/log-1.txt"));
        QVERIFY2(log.contains(QStringLiteral("The app is ending (%1)").arg(reason)), qPrintable(log));
        QVERIFY(log.indexOf(QStringLiteral("The app is ending")) < log.lastIndexOf(QStringLiteral("App closed")));
        // Recordings and downloads end before the loop does.
        QVERIFY2(log.indexOf(QStringLiteral("The app is ending"))
                     < log.indexOf(QStringLiteral("Stopping the recordings and downloads")),
                 qPrintable(log));
        QVERIFY(log.indexOf(QStringLiteral("Stopping the recordings and downloads"))
                < log.lastIndexOf(QStringLiteral("App closed")));
        // The next run starts after a run closed in order.
        QCOMPARE(Platform::RunMarker(markerPath).begin(), Platform::ExecutionState::ClosedByUser);
    }

    // A window that cannot open leaves nothing to close: the run ends with 1 instead of
    // running on without one.
    void aWindowThatCannotOpenEndsTheRun()
    {
        const QString markerPath = Platform::AppFolders::localFolder() + QStringLiteral("/process-run-state");
        Platform::RunMarker marker(markerPath);
        Views::AppProcess::Options options;
        options.app.runMarker = &marker;
        options.app.mainWindow = QUrl(QStringLiteral("qrc:/no/such/Window.qml"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Window.qml")));
        QCOMPARE(Views::AppProcess::run({QStringLiteral("corvane")}, options), 1);
        const QString log = readFile(Common::FolderWorker().GetFolderForLogging() + QStringLiteral("/log-1.txt"));
        QVERIFY2(log.contains(QStringLiteral("The launch failed: the main window did not load")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("The app is ending (no main window)")), qPrintable(log));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestAppProcess)
#include "tst_AppProcess.moc"
