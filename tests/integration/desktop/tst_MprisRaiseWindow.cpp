/*
 * Launches the app inside the test process on a private bus and calls Raise as a client would,
 * then checks the window's visibility, its size and the log. One App, launched offline in
 * initTestCase, serves the cases in the order they are declared. The last case destroys it, so a
 * case that needs the window must come before that one.
 */
#include "api/requests/Connector.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "platform/app/RunMarker.h"
#include "platform/media/MediaControls.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/MprisListener.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "views/app/App.h"
#include "views/shell/MainPage.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

using namespace Corvane;
using Platform::MediaControls;
using Views::App;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString Root = QStringLiteral("org.mpris.MediaPlayer2");

// Waits for the log's writer before reading, or lines just logged could be missing from the count.
// A file that cannot be opened reads as empty and so counts as zero lines.
QString currentLog()
{
    Common::Logs::ImprovedLogger::Instance().WaitForWriter();
    QFile file(Common::FolderWorker().GetFolderForLogging() + QStringLiteral("/log-1.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

using WindowChange = std::function<void(QQuickWindow&)>;

} // namespace

// Lets the std::function travel through QVariant, which QFETCH needs to read the column.
Q_DECLARE_METATYPE(WindowChange)

// The app's own window raised by a client of the desktop's media controls on a bus of the
// test's own: the controls the app's view models register, the window the app opened.
class TestMprisRaiseWindow : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    // Declared before m_app and so destroyed after it, because the app's options hold a raw
    // pointer to it.
    std::unique_ptr<Platform::RunMarker> m_marker;
    std::unique_ptr<App> m_app;

private Q_SLOTS:
    void initTestCase()
    {
        // The bus has to run before the app launches and its controls register there.
        QVERIFY(m_bus.start());
        // Offline: the main page's start activates the modules and sends nothing.
        Api::Requests::Connector::SetInternetProbe([] { return false; });
        m_marker = std::make_unique<Platform::RunMarker>(Platform::AppFolders::localFolder()
                                                         + QStringLiteral("/raise-run-state"));
        App::Options options;
        options.runMarker = m_marker.get();
        m_app = std::make_unique<App>(options);
        Views::LaunchActivatedEventArgs launch;
        launch.PreviousExecutionState = m_marker->begin();
        QCoro::waitFor(m_app->OnLaunched(launch));
        QVERIFY(m_app->MainWindow());
        QTRY_VERIFY(m_app->MainPageView()->Started());
    }

    void cleanupTestCase()
    {
        // Already null when noRaiseOnceTheAppIsGone has run; otherwise the app's pending work ends
        // before it is destroyed.
        if (m_app)
            QCoro::waitFor(App::WaitForWork(m_app.get()));
        m_app.reset();
    }

    void theAppsControlsOfferToRaise()
    {
        Tests::MprisListener client(m_bus.address(), MediaControls::ServiceName);
        QTRY_COMPARE(client.property(Root, QStringLiteral("CanRaise")), QVariant(true));
        QCOMPARE(client.property(Root, QStringLiteral("Identity")).toString(), QStringLiteral("Corvane Ostrel"));
    }

    void raiseShowsTheWindow_data()
    {
        QTest::addColumn<WindowChange>("change");
        QTest::addColumn<QWindow::Visibility>("before");
        QTest::newRow("a minimised window is shown at its size again")
            << WindowChange([](QQuickWindow& window) { window.showMinimized(); }) << QWindow::Minimized;
        QTest::newRow("a hidden window is shown again")
            << WindowChange([](QQuickWindow& window) { window.hide(); }) << QWindow::Hidden;
        QTest::newRow("a window already shown stays shown") << WindowChange([](QQuickWindow&) {}) << QWindow::Windowed;
    }
    void raiseShowsTheWindow()
    {
        QFETCH(WindowChange, change);
        QFETCH(QWindow::Visibility, before);
        QQuickWindow* window = m_app->MainWindow();
        QVERIFY(window);
        // Each row begins from a normal window, whatever the row before left behind, and the size
        // to compare is taken in that state.
        window->showNormal();
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        const QSize size = window->size();
        change(*window);
        QTRY_COMPARE(window->visibility(), before);
        // The log grows from row to row, so the row compares with its own starting count: with one
        // line already there, it expects two.
        const qsizetype raisedBefore = currentLog().count(QStringLiteral("Window raised from the media controls"));

        Tests::MprisListener client(m_bus.address(), MediaControls::ServiceName);
        QVERIFY(client.call(Root, QStringLiteral("Raise")));

        // In the row that changes nothing this holds already, and only the log count below proves
        // that Raise arrived.
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), size);
        QTRY_COMPARE(currentLog().count(QStringLiteral("Window raised from the media controls")), raisedBefore + 1);
    }

    // The offer goes with the app: a client of controls that outlive it raises nothing.
    void noRaiseOnceTheAppIsGone()
    {
        // Created while the app lives but registered only after it has gone, so these controls
        // outlast the app that could raise.
        MediaControls leftover;
        QCoro::waitFor(App::WaitForWork(m_app.get()));
        m_app.reset();
        QVERIFY(!MediaControls::canRaise());
        QVERIFY(leftover.registerOnBus());
        Tests::MprisListener client(m_bus.address(), leftover.busName());
        QCOMPARE(client.property(Root, QStringLiteral("CanRaise")), QVariant(false));
        // The call itself still gets an answer although there is no window left to raise.
        QVERIFY(client.call(Root, QStringLiteral("Raise")));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestMprisRaiseWindow)
#include "tst_MprisRaiseWindow.moc"
