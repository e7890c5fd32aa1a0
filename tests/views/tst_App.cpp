#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/files/TemporaryRecording.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"
#include "common/settings/SettingsAccess.h"
#include "controller/local/LocalController.h"
#include "platform/app/RunMarker.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/media/VideoSurface.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/app/App.h"
#include "views/app/QuickWindowState.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUuid>

#include <memory>
#include <optional>

using namespace Corvane;
using Common::Logs::ImprovedLogger;
using Platform::ExecutionState;
using Views::App;
using Views::LaunchActivatedEventArgs;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

QString logFolder() { return Common::FolderWorker().GetFolderForLogging(); }

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString currentLog()
{
    ImprovedLogger::Instance().WaitForWriter();
    return readFile(logFolder() + QStringLiteral("/log-1.txt"));
}

// What the main page shows at the moment its window is first shown.
class FirstShowWatch : public QObject {
public:
    explicit FirstShowWatch(const App& app) : m_app(app) { qApp->installEventFilter(this); }

    bool shown = false;
    QString page;         // the page's object name; empty for none
    bool paneShowing = true; // the start's message pane

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown && qobject_cast<QQuickWindow*>(watched)) {
            shown = true;
            const Views::MainPage* main = m_app.MainPageView();
            page = main ? main->FrameView()->CurrentPageName() : QString();
            paneShowing = m_app.ViewModelRoot() && m_app.ViewModelRoot()->MessageShowing()->GridVisibility();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const App& m_app;
};

QString markerPath() { return Platform::AppFolders::localFolder() + QStringLiteral("/test-run-state"); }

// A fresh log folder and marker, and an app over that marker.
struct Fixture {
    std::unique_ptr<Platform::RunMarker> marker;
    std::unique_ptr<App> app;

    explicit Fixture(const QByteArray& markerText = QByteArray(), App::Options options = {})
    {
        ImprovedLogger::Instance().CloseLog();
        QDir(logFolder()).removeRecursively();
        QFile::remove(markerPath());
        if (!markerText.isNull())
            writeFile(markerPath(), markerText);
        marker = std::make_unique<Platform::RunMarker>(markerPath());
        options.runMarker = marker.get();
        app = std::make_unique<App>(options);
    }

    // The main page's start ends before the window and the page go, as the stop path has it.
    ~Fixture()
    {
        if (app)
            QCoro::waitFor(App::WaitForWork(app.get()));
    }

    LaunchActivatedEventArgs firstLaunch() const
    {
        LaunchActivatedEventArgs e;
        e.PreviousExecutionState = marker->begin();
        return e;
    }
};

} // namespace

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The main page starts a session when its window opens: without a connection it goes
    // offline at once and sends nothing.
    void initTestCase()
    {
        Api::Requests::Connector::SetInternetProbe([] { return false; });
    }

    // The stop step ends what the view models run; before the window (and so before the view
    // models) it has nothing to do, and an app that is gone is no failure.
    void theStopStepEndsWhatRuns()
    {
        Fixture fixture;
        QVERIFY(!fixture.app->ViewModelRoot());
        QCoro::waitFor(App::StopActivity(fixture.app.get()));
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        ViewModel::CorvaneViewModel* root = fixture.app->ViewModelRoot();
        QVERIFY(root);
        // The main page activates the modules as its start (offline here: no connection).
        QTRY_VERIFY(fixture.app->MainPageView()->Started());
        QVERIFY(root->IsStarted());
        auto file = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
        file->file->placeType = QStringLiteral("radio");
        file->file->fileUID = QStringLiteral("a.mp3");
        const auto running = root->ControllersController()->GetLocalControllerForUsing(file, true);
        QCOMPARE(root->ControllersController()->ControllersList().size(), 1);

        QCoro::waitFor(App::StopActivity(fixture.app.get()));
        QVERIFY(root->ControllersController()->ControllersList().isEmpty());
        QCOMPARE(running->Status(), Common::ControllerState::STOPPED);
        QTRY_COMPARE(currentLog().count(QStringLiteral("Stopping the recordings and downloads")), 1);
        fixture.app.reset();
        QCoro::waitFor(App::StopActivity(nullptr));
    }

    // How the run before ended decides whether the log starts afresh or goes on.
    void logAfterThePreviousRun_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("appended");
        QTest::newRow("a first start rotates") << QByteArray() << QStringLiteral("NotRunning") << false;
        QTest::newRow("a run that ended running (a crash) rotates")
            << QByteArray("running 999999999 x\n") << QStringLiteral("NotRunning") << false;
        QTest::newRow("a run closed in order rotates")
            << QByteArray("closed 1 x\n") << QStringLiteral("ClosedByUser") << false;
        QTest::newRow("a run ended while suspended appends")
            << QByteArray("suspended 999999999 x\n") << QStringLiteral("Terminated") << true;
    }
    void logAfterThePreviousRun()
    {
        QFETCH(QByteArray, marker);
        QFETCH(QString, state);
        QFETCH(bool, appended);
        Fixture fixture(marker);
        QVERIFY(QDir().mkpath(logFolder()));
        writeFile(logFolder() + QStringLiteral("/log-1.txt"), "the run before\r\n");

        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));

        const QString log = currentLog();
        QVERIFY2(log.contains(QStringLiteral("Application started after ") + state), qPrintable(log));
        QCOMPARE(log.contains(QStringLiteral("the run before")), appended);
        QCOMPARE(readFile(logFolder() + QStringLiteral("/log-2.txt")).contains(QStringLiteral("the run before")),
                 !appended);
        QVERIFY(fixture.app->IsLaunched());
        QVERIFY(fixture.app->MainWindow());
        QTRY_VERIFY(fixture.app->MainWindow()->isVisible());
        QVERIFY(fixture.app->MainWindow()->minimumWidth() == 360 && fixture.app->MainWindow()->minimumHeight() == 480);
    }

    // Hidden or minimised is the background, shown again the foreground; each switch logs once.
    void backgroundAndForegroundFollowTheWindow()
    {
        Fixture fixture;
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QQuickWindow* window = fixture.app->MainWindow();
        QVERIFY(window);
        QTRY_VERIFY(fixture.app->WindowState()->IsVisible());
        QCOMPARE(Common::HouseKeeper::ApplicationLifeCircleState.load(), Common::AppLifeCircleState::FOREGROUND);

        window->showMinimized();
        QTRY_COMPARE(Common::HouseKeeper::ApplicationLifeCircleState.load(), Common::AppLifeCircleState::BACKGROUND);
        QTRY_COMPARE(currentLog().count(QStringLiteral("App entered background")), 1);

        window->showNormal();
        QTRY_COMPARE(Common::HouseKeeper::ApplicationLifeCircleState.load(), Common::AppLifeCircleState::FOREGROUND);
        QTRY_COMPARE(currentLog().count(QStringLiteral("App leaving background")), 1);

        window->hide();
        QTRY_COMPARE(Common::HouseKeeper::ApplicationLifeCircleState.load(), Common::AppLifeCircleState::BACKGROUND);
        QTRY_COMPARE(currentLog().count(QStringLiteral("App entered background")), 2);

        // An activation brings the window back.
        QCoro::waitFor(fixture.app->OnActivated(ExecutionState::Running));
        QTRY_VERIFY(fixture.app->WindowState()->IsVisible());
        QTRY_COMPARE(Common::HouseKeeper::ApplicationLifeCircleState.load(), Common::AppLifeCircleState::FOREGROUND);
        QCOMPARE(currentLog().count(QStringLiteral("Main window opened")), 1);
    }

    // The video output stays off the start's path: the window's first frame comes first, then
    // the output opens by itself, without any play, and the video item's type exists.
    void theVideoOutputOpensAfterTheFirstFrame()
    {
        Fixture fixture;
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QQuickWindow* window = fixture.app->MainWindow();
        Platform::VideoSurface* output = fixture.app->VideoOutput();
        QVERIFY(window && output);
        QVERIFY(!output->isValid());
        std::optional<bool> openAtFirstFrame;
        // Queued after the app's own handler, before anything that handler starts can end.
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [&] {
                if (!openAtFirstFrame)
                    openAtFirstFrame = output->isValid();
            },
            Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(output->isValid(), 20000);
        QVERIFY(openAtFirstFrame.has_value());
        QVERIFY(!*openAtFirstFrame);
        QVERIFY(qmlTypeId("org.freedesktop.gstreamer.Qt6GLVideoItem", 1, 0, "GstGLQt6VideoItem") >= 0);
        QVERIFY(!Platform::PlayerKeeper::Instance().Player().hasSource());
        QTRY_COMPARE(currentLog().count(QStringLiteral("Video output ready")), 1);
    }

    // The window shows with its first page loaded (here the offline dashboard), not with the
    // start's message pane: its first frame is that page's.
    void theWindowShowsWithItsFirstPage()
    {
        Fixture fixture;
        const FirstShowWatch watch(*fixture.app);
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QTRY_VERIFY(fixture.app->MainWindow() && fixture.app->MainWindow()->isVisible());
        QVERIFY(watch.shown);
        QCOMPARE(watch.page, QStringLiteral("dashboardPage"));
        QVERIFY(!watch.paneShowing);
    }

    // A first page that never loads keeps the window hidden only a moment: here the markup has
    // no frame to show a page in.
    void aWindowWithoutItsFirstPageStillShows()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString markup = folder.filePath(QStringLiteral("Main.qml"));
        writeFile(markup, R"(import QtQuick
import QtQuick.Controls
import Corvane.Views
ApplicationWindow {
    objectName: "mainWindow"
    width: 400; height: 300
    visible: false
    MainPageBase { anchors.fill: parent }
})");
        App::Options options;
        options.mainWindow = QUrl::fromLocalFile(markup);
        Fixture fixture(QByteArray(), options);
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QVERIFY(fixture.app->MainPageView());
        QTRY_VERIFY(fixture.app->MainPageView()->Started());
        QTRY_VERIFY(fixture.app->MainWindow()->isVisible());
        QVERIFY(fixture.app->MainPageView()->FrameView()->IsEmpty());
    }

    // The window's markup reaches remote pictures (logos, covers, the captcha) through the
    // app's image provider, not through an unknown one that shows nothing.
    void remotePicturesHaveTheirProvider()
    {
        Fixture fixture;
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QVERIFY(fixture.app->MainWindow());
        QQmlEngine* engine = qmlEngine(fixture.app->MainWindow());
        QVERIFY(engine);
        QVERIFY(engine->imageProvider(QStringLiteral("remote")));
    }

    // A launch and an activation that overlap run one after the other: the activation waits
    // for the launch's start-up instead of running it a second time.
    void overlappingLaunchAndActivationRunInTurn()
    {
        Fixture fixture;
        auto launch = fixture.app->OnLaunched(fixture.firstLaunch());
        auto activation = fixture.app->OnActivated(ExecutionState::Running);
        QCoro::waitFor(launch);
        QCoro::waitFor(activation);
        const QString log = currentLog();
        QCOMPARE(log.count(QStringLiteral("Application started after")), 1);
        QCOMPARE(log.count(QStringLiteral("Main window opened")), 1);
        const qsizetype started = log.indexOf(QStringLiteral("Application started after NotRunning"));
        const qsizetype opened = log.indexOf(QStringLiteral("Main window opened"));
        const qsizetype activated = log.indexOf(QStringLiteral("App activated by a later start"));
        QVERIFY2(started >= 0 && started < opened && opened < activated, qPrintable(log));
    }

    // A failed start-up step is logged and the window opens all the same; the gate is free for
    // the next launch, which runs the one-time steps again.
    void aFailedStartStillOpensTheWindow()
    {
        const QString reports = Platform::AppFolders::localFolder() + QStringLiteral("/Crash Reports");
        QDir(reports).removeRecursively();
        writeFile(reports, "a file where the report folder belongs");
        Fixture fixture;
        Tests::DiagnosticCapture capture;

        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));

        QVERIFY(!fixture.app->IsLaunched());
        QVERIFY(fixture.app->MainWindow());
        QTRY_VERIFY(fixture.app->MainWindow()->isVisible());
        QVERIFY2(capture.shortTexts().contains(QStringLiteral("The launch failed")),
                 qPrintable(capture.lines().join(u'\n')));

        QVERIFY(QFile::remove(reports));
        LaunchActivatedEventArgs later;
        later.Arguments = QStringLiteral("radio");
        later.TileId = QStringLiteral("5");
        later.PreviousExecutionState = ExecutionState::Running;
        QCoro::waitFor(fixture.app->OnLaunched(later));
        QVERIFY(fixture.app->IsLaunched());
        // Handed to the main page, which waits for an online start to open the item.
        QVERIFY(!fixture.app->LaunchParametersWaiting().has_value());
        QVERIFY(fixture.app->MainPageView()->LaunchParametersWaiting().has_value());
        QCOMPARE(fixture.app->MainPageView()->LaunchParametersWaiting()->TileId, QStringLiteral("5"));
        const QString log = currentLog();
        QVERIFY2(log.contains(QStringLiteral("Application started after Running")), qPrintable(log));
        QCOMPARE(log.count(QStringLiteral("Main window opened")), 0); // the window was opened before the log
    }

    // The first start stores the device family (a stored MOBILE is kept) and the app version
    // as four numbers.
    void startUpValues_data()
    {
        QTest::addColumn<QString>("storedFamily"); // null: none stored
        QTest::addColumn<Common::DeviceFamily>("family");
        QTest::newRow("none stored: the desktop") << QString() << Common::DeviceFamily::DESKTOP;
        QTest::newRow("a stored MOBILE is kept")
            << Common::LocalSettings::DeviceFamilyText(Common::DeviceFamily::MOBILE) << Common::DeviceFamily::MOBILE;
        QTest::newRow("anything else becomes the desktop")
            << QStringLiteral("Windows.Xbox") << Common::DeviceFamily::DESKTOP;
    }
    void startUpValues()
    {
        QFETCH(QString, storedFamily);
        QFETCH(Common::DeviceFamily, family);
        Common::SettingsAccess::container().setText(QStringLiteral("DeviceFamily"), storedFamily);
        const QString version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.5.0.17"));
        Fixture fixture;
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(Common::LocalSettings::GetDeviceFamily(), family);
        QCOMPARE(Api::Core::CorvaneVersion(), QStringLiteral("2.5.0.17"));
    }

    // A launch from a tile without an id brings no launch parameters.
    void aTileWithoutIdGivesNoParameters()
    {
        Fixture fixture;
        LaunchActivatedEventArgs e = fixture.firstLaunch();
        e.Arguments = QStringLiteral("radio");
        QCoro::waitFor(fixture.app->OnLaunched(e));
        QVERIFY(!fixture.app->LaunchParametersWaiting().has_value());
    }

    // The clean-up runs beside the start: the ring files of the run before go, one this run
    // made since it began stays.
    void cleanUpLeavesThisRunsRingFiles()
    {
        const QString folder = Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"),
                                                                            QStringLiteral("individual"));
        QVERIFY(!folder.isEmpty());
        const auto ringName = [] {
            return Common::TemporaryRecording::prefix() + QUuid::createUuid().toString(QUuid::WithoutBraces);
        };
        const QString old = folder + u'/' + ringName();
        const QString fresh = folder + u'/' + ringName();
        writeFile(old, QByteArray(4096, 'o'));
        writeFile(fresh, QByteArray(4096, 'n'));
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        Fixture fixture;
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));
        QTRY_VERIFY(!QFile::exists(old));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QVERIFY(QFile::exists(fresh));
        QFile::remove(fresh);
    }

    // The login manager's PrepareForSleep, here from a stand-in on a private bus: sleeping marks
    // the run suspended, waking marks it running and reopens the log to append.
    void sleepAndWake()
    {
        Tests::SessionBus bus;
        QVERIFY(bus.start());
        QDBusConnection manager = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-login-manager"));
        QVERIFY(manager.isConnected());
        QVERIFY(manager.interface()->registerService(QStringLiteral("org.freedesktop.login1")).isValid());
        App::Options options;
        options.sleepBusAddress = bus.address();
        Fixture fixture(QByteArray(), options);
        QCoro::waitFor(fixture.app->OnLaunched(fixture.firstLaunch()));

        const auto prepareForSleep = [&](bool start) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                             QStringLiteral("org.freedesktop.login1.Manager"),
                                                             QStringLiteral("PrepareForSleep"));
            signal << start;
            QVERIFY(manager.send(signal));
        };
        prepareForSleep(true);
        QTRY_VERIFY(readFile(markerPath()).startsWith(QStringLiteral("suspended ")));

        ImprovedLogger::Instance().WaitForWriter();
        const QString log = logFolder() + QStringLiteral("/log-1.txt");
        QVERIFY(QFile::rename(log, logFolder() + QStringLiteral("/before-sleep.txt")));
        prepareForSleep(false);
        QTRY_VERIFY(readFile(markerPath()).startsWith(QStringLiteral("running ")));
        // The log is open again: a new file where the old one was, and lines go there.
        QTRY_VERIFY(QFile::exists(log));
        // Shown once its first page has loaded; hidden after that, the app is in the background.
        QTRY_VERIFY(fixture.app->MainWindow()->isVisible());
        fixture.app->MainWindow()->hide();
        QTRY_VERIFY(currentLog().contains(QStringLiteral("App entered background")));

        fixture.app.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-login-manager"));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestApp)
#include "tst_App.moc"
