#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "tests/helpers/RecordingPlaybackCommands.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PageReady.h"
#include "tests/views/ShellPeers.h"
#include "types/LivingItems/ControllerStatus.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/commands/CommandControllerModule.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/statusupdating/StatusUpdaterViewModel.h"
#include "views/banner/DashboardDialogControl.h"
#include "views/banner/FooterDialogControl.h"
#include "views/module/ViewsModule.h"
#include "views/pages/DashboardPage.h"
#include "views/shell/AppState.h"
#include "views/shell/DialogHost.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"
#include "views/shell/QuickMenuPresenter.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Corvane;
using Common::AppWorkingMode;
using Common::HouseKeeper;
using Tests::QuickHarness;
using Views::DashboardPage;
using Views::MainPage;

static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

const QString kStationTile = QStringLiteral("Corvane Demo Radio");
const QString kRadioLabelTile = QStringLiteral("Radio");

// Depth first below the item, the item included.
QQuickItem* findBelow(QQuickItem* from, const QString& name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// The main page over a fake catalogue: the start paths, the connector's reports, the tile
// launch, the dialogs, the layout by width and the dashboard's gestures.
class TestMainPage : public QObject {
    Q_OBJECT

    Tests::ShellPeers m_peers;
    std::unique_ptr<QuickHarness> m_harness;
    QStringList m_shownPages;

    MainPage* page() const { return qobject_cast<MainPage*>(m_harness->root()); }
    AppWorkingMode mode() const { return HouseKeeper::ApplicationWorkingMode.load(); }

    // Opens the main page at the size; with start, runs its load to the end.
    bool open(int width, int height, bool start = true)
    {
        m_harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(m_harness->engine());
        if (!m_harness->open(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")), width, height)) {
            qWarning() << m_harness->errorString();
            return false;
        }
        if (!start)
            return true;
        page()->mainPage_Loaded();
        return QTest::qWaitFor([this] { return page()->Started(); }, 15000);
    }

    QQuickItem* tile(const QString& text) const
    {
        for (QQuickItem* item : m_harness->findAll(QStringLiteral("dashboardTile"))) {
            if (item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

    // Where the tile lies once the dashboard has laid it out; empty when it does not settle.
    QPointF settledTile(const QString& text) const
    {
        return m_harness->settledRect([this, text] { return tile(text); }).center();
    }

    // Scrolls the shown dashboard until the item lies inside its visible area; false when it
    // still does not.
    bool scrollIntoView(QQuickItem* item) const
    {
        QQuickItem* scroll = findBelow(dashboard(), QStringLiteral("dashboardScrollView"));
        if (!scroll || !item)
            return false;
        const QRectF view = QuickHarness::sceneRect(scroll);
        const QRectF rect = QuickHarness::sceneRect(item);
        qreal shift = 0;
        if (rect.bottom() > view.bottom())
            shift = rect.bottom() - view.bottom();
        else if (rect.top() < view.top())
            shift = rect.top() - view.top();
        scroll->setProperty("contentY", scroll->property("contentY").toReal() + shift);
        return view.contains(QuickHarness::sceneRect(item));
    }

    DashboardPage* dashboard() const { return qobject_cast<DashboardPage*>(page()->FrameView()->CurrentPage()); }

    ViewModel::Playback::PlaybackStates* playbackStates() const
    {
        return page()->ViewModelRoot()->PlaybackController()->States();
    }

    // The footer unit of a playing station, the bar shown.
    void showPlayingStation(const QString& song)
    {
        auto* unit = playbackStates()->FooterUnit();
        unit->SetUnitDetail1(kStationTile);
        unit->SetUnitDetail3(song);
        unit->SetIsPreviousEnabled(true);
        unit->SetIsCentralEnabled(true);
        unit->SetIsNextEnabled(true);
        playbackStates()->SetIsFooterVisible(true);
    }

    // The bar once it shows and its rows are placed (the window places them when it polishes,
    // before a frame), so a click aims at where its buttons are.
    QQuickItem* shownBar() const
    {
        QQuickItem* bar = m_harness->find(QStringLiteral("footerAreaButton"));
        if (!bar || !QTest::qWaitFor([bar] { return bar->isVisible(); }, 30000))
            return nullptr;
        m_harness->view().grabWindow();
        return bar;
    }

    // The client information's answer arrives after the start and moves the tiles down: the
    // gestures aim at where the tiles are once the dashboard banner is in.
    bool bannerIn() const
    {
        auto* page = dashboard();
        auto* banner = page ? page->findChild<QQuickItem*>(QStringLiteral("dashboardInfoDialog")) : nullptr;
        auto* footer = this->page()->findChild<QQuickItem*>(QStringLiteral("footerDialogControl"));
        if (!banner || !banner->isVisible() || banner->height() <= 0 || !footer || footer->height() <= 0)
            return false;
        // The page lays its tiles out again for the smaller frame; a drawn frame settles it, and
        // the tiles made before go, so a lookup finds only the ones shown.
        m_harness->view().grabWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    // The registry's commands rebuilt over recording playback operations.
    void recordPlayback(Tests::RecordingPlaybackCommands& playback)
    {
        auto* commands = page()->ViewModelRoot()->CommandsController();
        commands->SetPlaybackCommands(&playback);
        commands->ActivateModule(*page()->ViewModelRoot());
    }

    // An item of the dialog, once the dialog has finished opening (its enter transition moves
    // the buttons).
    QQuickItem* overlayItem(const QString& name) const
    {
        auto* dialog = page()->findChild<QObject*>(QStringLiteral("dialogView"));
        if (!dialog || !dialog->property("opened").toBool())
            return nullptr;
        return findBelow(m_harness->view().contentItem(), name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Views::ViewsModule::registerTypes();
        QVERIFY(m_peers.start());
    }

    void init()
    {
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        Common::LocalSettings::SetIsSignedin(false);
        Common::ActionLocker::Instance().UnlockActions();
        HouseKeeper::ApplicationWorkingMode = AppWorkingMode::UNKNOWN;
        m_peers.prepare();
    }

    void cleanup()
    {
        // A restart the connector asked for during the case ends before the page goes.
        if (m_harness && page())
            QTRY_COMPARE_WITH_TIMEOUT(page()->PendingStarts(), 0, 15000);
        m_harness.reset();
        m_peers.end();
    }

    // Online: the network entries on, the client information asked for once, the dashboard
    // filled with the server's groups and the local tiles, the message pane gone.
    void startOnline()
    {
        QVERIFY(open(1280, 800));
        QCOMPARE(mode(), AppWorkingMode::ONLINE);
        QVERIFY(Views::AppState::Instance().Online());
        QVERIFY(page()->NetworkEntriesEnabled());
        QCOMPARE(page()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        QTRY_VERIFY(tile(kStationTile));
        QVERIFY(tile(QStringLiteral("Field Notes")));
        QVERIFY(tile(QStringLiteral("Recordings")));
        QVERIFY(!m_harness->find(QStringLiteral("offlineModeGrid"))->isVisible());
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        QCOMPARE(page()->ViewModelRoot()->PaneShell()->DashboardItem()->IsItemActive(), true);
    }

    void startPaths_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("sessionStatus");
        QTest::addColumn<AppWorkingMode>("expected");
        QTest::newRow("no connection: offline for internet problems, no session asked for")
            << false << 200 << AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        QTest::newRow("the servers fail: offline for server problems")
            << true << 500 << AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS;
    }
    // Offline: the network entries off, the notice on the dashboard, the recordings tile
    // alone, no client information.
    void startPaths()
    {
        QFETCH(bool, connected);
        QFETCH(int, sessionStatus);
        QFETCH(AppWorkingMode, expected);
        m_peers.setOnline(connected);
        m_peers.answerSession(sessionStatus);
        QVERIFY(open(1280, 800));
        QCOMPARE(mode(), expected);
        QVERIFY(!page()->NetworkEntriesEnabled());
        QVERIFY(!m_harness->find(QStringLiteral("radioButton"))->isEnabled());
        QVERIFY(m_harness->find(QStringLiteral("homeButton"))->isEnabled());
        QVERIFY(m_harness->find(QStringLiteral("settingsButton"))->isEnabled());
        QCOMPARE(page()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        QVERIFY(m_harness->find(QStringLiteral("offlineModeGrid"))->isVisible());
        QTRY_VERIFY(tile(QStringLiteral("Recordings")));
        QVERIFY(!tile(kStationTile));
        QVERIFY(!page()->FooterDialogInfo().isValid());
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")) > 0, connected);
    }

    // A rediscovery while online starts the session again without activating the modules a
    // second time (the page view models stay the same objects).
    void rediscoveryOnlineKeepsTheModules()
    {
        QVERIFY(open(1280, 800));
        auto* dashboardModel = page()->ViewModelRoot()->NavigationController()->DashboardNavigation();
        QVERIFY(dashboardModel);
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")), 1);
        QCoro::waitFor(page()->Connector_OnConnectorFoundTheRediscoveryCommand());
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")), 2);
        QCOMPARE(mode(), AppWorkingMode::ONLINE);
        QCOMPARE(page()->ViewModelRoot()->NavigationController()->DashboardNavigation(), dashboardModel);
        QCOMPARE(page()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
    }

    void connectorReports_data()
    {
        QTest::addColumn<bool>("startConnected");
        QTest::addColumn<bool>("reportConnected");
        QTest::addColumn<int>("restarts");
        QTest::addColumn<AppWorkingMode>("expected");
        QTest::newRow("offline for the internet, connection back: one restart, online")
            << false << true << 1 << AppWorkingMode::ONLINE;
        QTest::newRow("online, connection back: nothing") << true << true << 0 << AppWorkingMode::ONLINE;
        QTest::newRow("online, connection lost: one restart, offline")
            << true << false << 1 << AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        QTest::newRow("offline for the internet, connection lost: nothing")
            << false << false << 0 << AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
    }
    void connectorReports()
    {
        QFETCH(bool, startConnected);
        QFETCH(bool, reportConnected);
        QFETCH(int, restarts);
        QFETCH(AppWorkingMode, expected);
        m_peers.setOnline(startConnected);
        QVERIFY(open(1280, 800));
        const int before = m_peers.requestsTo(QStringLiteral("session/new"));
        m_peers.setOnline(reportConnected);
        QCoro::waitFor(page()->Connector_OnInternetStatusWasChanged(reportConnected));
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")) - before, reportConnected ? restarts : 0);
        QCOMPARE(mode(), expected);
        QCOMPARE(page()->NetworkEntriesEnabled(), expected == AppWorkingMode::ONLINE);
        QCOMPARE(page()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        QVERIFY(restarts == 0
                || m_harness->find(QStringLiteral("offlineModeGrid"))->isVisible()
                    == (expected != AppWorkingMode::ONLINE));
    }

    // Two "connection back" reports in a burst: the second waits for the first and finds the
    // app online, so the session is started once.
    void aBurstOfReportsRestartsOnce()
    {
        m_peers.setOnline(false);
        QVERIFY(open(1280, 800));
        m_peers.setOnline(true);
        auto first = page()->Connector_OnInternetStatusWasChanged(true);
        auto second = page()->Connector_OnInternetStatusWasChanged(true);
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")), 1);
        QCOMPARE(mode(), AppWorkingMode::ONLINE);
    }

    // The server unavailable while online: offline for server problems with the notice, the
    // view models (and what they play) untouched; the retry button or the next "connection
    // back" report starts the session again.
    void serverUnavailable_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("the notice's button retries") << true;
        QTest::newRow("the next connection report retries") << false;
    }
    void serverUnavailable()
    {
        QFETCH(bool, byButton);
        QVERIFY(open(1280, 800));
        auto* root = page()->ViewModelRoot();
        const int sessions = m_peers.requestsTo(QStringLiteral("session/new"));
        page()->Connector_OnServerUnavailable();
        QCOMPARE(mode(), AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS);
        QVERIFY(!page()->NetworkEntriesEnabled());
        QVERIFY(m_harness->find(QStringLiteral("offlineModeGrid"))->isVisible());
        QCOMPARE(page()->ViewModelRoot(), root);
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")), sessions);
        if (byButton)
            QVERIFY(m_harness->clickSettled(QStringLiteral("offlineModeButton")));
        else
            QCoro::waitFor(page()->Connector_OnInternetStatusWasChanged(true));
        QTRY_COMPARE(mode(), AppWorkingMode::ONLINE);
        QTRY_COMPARE(m_peers.requestsTo(QStringLiteral("session/new")), sessions + 1);
        QVERIFY(page()->NetworkEntriesEnabled());
        QTRY_VERIFY(!m_harness->find(QStringLiteral("offlineModeGrid"))->isVisible());
    }

    // While a start runs, the report leaves the mode to the start.
    void serverUnavailableDuringAStartDoesNothing()
    {
        QVERIFY(open(1280, 800));
        auto restart = page()->StartCorvane(Common::AppStartTrigger::INTERNET, true, QString(), QString(),
                                            std::nullopt);
        page()->Connector_OnServerUnavailable();
        QVERIFY(QCoro::waitFor(std::move(restart)));
        QCOMPARE(mode(), AppWorkingMode::ONLINE);
        QVERIFY(page()->NetworkEntriesEnabled());
    }

    void launchFromTile_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("online: the station is asked for once, the dashboard stays for a gone one") << true;
        QTest::newRow("offline: nothing is asked for, the parameters wait") << false;
    }
    void launchFromTile()
    {
        QFETCH(bool, connected);
        m_peers.setOnline(connected);
        QVERIFY(open(1280, 800, false));
        page()->SetLaunchParameters(Views::LaunchParameters{QStringLiteral("radio"), QStringLiteral("gone-station-42")},
                                    Platform::ExecutionState::NotRunning);
        page()->mainPage_Loaded();
        QTRY_VERIFY_WITH_TIMEOUT(page()->Started(), 15000);
        int asked = 0;
        for (const auto& request : m_peers.catalogue.requests())
            asked += request.request.target.contains("gone-station-42") ? 1 : 0;
        QCOMPARE(asked, connected ? 1 : 0);
        QCOMPARE(page()->LaunchParametersWaiting().has_value(), !connected);
        QCOMPARE(page()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
    }

    // "OK" on an empty box answers the empty text, "Cancel" and Escape none; a second prompt
    // waits until the first has closed; what is typed into the password box is not logged.
    void prompts()
    {
        QVERIFY(open(1280, 800, false));
        auto* host = page()->Dialogs();
        auto first = page()->PromptInput(QStringLiteral("First"), QStringLiteral("Type"));
        auto second = page()->PromptPasswordInput(QStringLiteral("Second"), QStringLiteral("Secret"));
        QTRY_VERIFY(host->IsOpen());
        QCOMPARE(host->Title(), QStringLiteral("First"));
        QCOMPARE(host->Pending(), 2);
        QCOMPARE(host->Buttons(), (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        QCOMPARE(host->InputKind(), Views::DialogHost::Input::Text);
        host->finish(0, QString());
        const QString empty = QCoro::waitFor(std::move(first));
        QVERIFY(!empty.isNull());
        QVERIFY(empty.isEmpty());
        QTRY_COMPARE(host->Title(), QStringLiteral("Second"));
        QCOMPARE(host->InputKind(), Views::DialogHost::Input::Password);
        host->finish(1, QStringLiteral("typed-before-cancel"));
        QVERIFY(QCoro::waitFor(std::move(second)).isNull());
        QCOMPARE(host->Pending(), 0);

        // The keys of the shown dialog: Escape cancels, Enter takes what was typed.
        auto escaped = page()->PromptInput(QStringLiteral("Third"), QString());
        QQuickItem* box = nullptr;
        QTRY_VERIFY((box = overlayItem(QStringLiteral("promptTextBox"))) && box->hasActiveFocus());
        box->setProperty("text", QStringLiteral("not taken"));
        QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        QTRY_VERIFY(!host->IsOpen());
        QVERIFY(QCoro::waitFor(std::move(escaped)).isNull());

        auto typed = page()->PromptPasswordInput(QStringLiteral("Fourth"), QString());
        QTRY_VERIFY((box = overlayItem(QStringLiteral("promptPasswordBox"))) && box->hasActiveFocus());
        box->setProperty("text", QStringLiteral("hunter2-secret"));
        QTest::keyClick(&m_harness->view(), Qt::Key_Return);
        QTRY_VERIFY(!host->IsOpen());
        QCOMPARE(QCoro::waitFor(std::move(typed)), QStringLiteral("hunter2-secret"));
        QVERIFY(!Tests::appLog().contains(QStringLiteral("hunter2")));
    }

    // The library error: Enter picks the fix command, which shows the help message; Escape
    // picks the cancel command, which shows nothing.
    void libraryErrorCommands()
    {
        QVERIFY(open(1280, 800, false));
        auto* host = page()->Dialogs();
        auto escaped = page()->ShowWindowsLibraryError();
        QTRY_VERIFY(host->IsOpen());
        QCOMPARE(host->DefaultButton(), 0);
        QCOMPARE(host->CancelButton(), 2);
        QCOMPARE(host->Buttons().size(), 3);
        QTRY_VERIFY(overlayItem(QStringLiteral("dialogText")));
        QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        QTRY_VERIFY(!host->IsOpen());
        QCoro::waitFor(std::move(escaped));
        QCOMPARE(host->Pending(), 0);

        auto entered = page()->ShowWindowsLibraryError();
        QTRY_VERIFY(host->IsOpen() && overlayItem(QStringLiteral("dialogText")));
        QTest::keyClick(&m_harness->view(), Qt::Key_Return);
        QTRY_VERIFY(host->Buttons().size() == 1);
        QCoro::waitFor(std::move(entered));
        // The help message follows.
        QTRY_VERIFY(host->IsOpen());
        QCOMPARE(host->Buttons(), QStringList{QStringLiteral("OK")});
        host->finish(0, QString());
        QTRY_COMPARE(host->Pending(), 0);
    }

    void overlaysComeLater_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("width");
        QTest::newRow("nothing asked: they come after the first frame") << QString() << 1280;
        QTest::newRow("a dialog asked before they came shows") << QStringLiteral("dialog") << 1280;
        QTest::newRow("a menu asked before they came opens at its point") << QStringLiteral("menu") << 1280;
        QTest::newRow("the drawer asked before they came opens") << QStringLiteral("drawer") << 400;
    }
    // The window's first load makes neither the drawer, the context menu nor the dialogs; what
    // is asked for before they come is shown once they do.
    void overlaysComeLater()
    {
        QFETCH(QString, asked);
        QFETCH(int, width);
        m_harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(m_harness->engine());
        auto& view = m_harness->view();
        view.setSource(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.resize(width, 800);
        for (const char* part : {"ContextFlyout", "dialogView", "menuDrawer"})
            QVERIFY2(!page()->findChild<QObject*>(QLatin1String(part)), part);
        QVERIFY(!page()->OverlaysWanted());

        const QPointF point(200, 150);
        std::optional<QCoro::Task<QString>> answer;
        if (asked == u"dialog") {
            answer = page()->PromptInput(QStringLiteral("Early"), QStringLiteral("Asked before the first frame"));
        } else if (asked == u"menu") {
            page()->ContextMenu()->ShowMenu({{QStringLiteral("Play"), QString(), nullptr, QString()}}, point,
                                            [](const ViewModel::Ports::MenuEntry&) {});
        } else if (asked == u"drawer") {
            QCOMPARE(page()->property("displayMode").toString(), QStringLiteral("Overlay"));
            QVERIFY(QMetaObject::invokeMethod(page(), "togglePane"));
        }
        QCOMPARE(page()->OverlaysWanted(), !asked.isEmpty());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(page()->OverlaysWanted());
        QObject* menu = nullptr;
        QTRY_VERIFY((menu = page()->findChild<QObject*>(QStringLiteral("ContextFlyout"))));
        auto* dialog = page()->findChild<QObject*>(QStringLiteral("dialogView"));
        auto* drawer = page()->findChild<QObject*>(QStringLiteral("menuDrawer"));
        QVERIFY(dialog && drawer);

        if (asked == u"dialog") {
            QTRY_VERIFY(dialog->property("opened").toBool());
            QCOMPARE(dialog->property("title").toString(), QStringLiteral("Early"));
            QVERIFY(overlayItem(QStringLiteral("promptTextBox")));
            page()->Dialogs()->finish(0, QStringLiteral("typed"));
            QCOMPARE(QCoro::waitFor(std::move(*answer)), QStringLiteral("typed"));
        } else if (asked == u"menu") {
            QTRY_VERIFY(menu->property("opened").toBool());
            QTRY_VERIFY(findBelow(m_harness->view().contentItem(), QStringLiteral("contextFlyoutEntry")));
            QCOMPARE(QPointF(menu->property("x").toReal(), menu->property("y").toReal()), point);
            page()->ContextMenu()->HideMenu();
            QTRY_VERIFY(!menu->property("opened").toBool());
        } else if (asked == u"drawer") {
            QTRY_VERIFY(drawer->property("opened").toBool());
            QVERIFY(findBelow(qobject_cast<QQuickItem*>(drawer->property("contentItem").value<QObject*>()),
                              QStringLiteral("ViewSwitchButtons")));
        } else {
            for (QObject* part : {menu, dialog, drawer})
                QVERIFY2(!part->property("visible").toBool(), qPrintable(part->objectName()));
        }
    }

    void layout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("displayMode");
        QTest::addColumn<double>("pane");
        QTest::addColumn<double>("footerMargin");
        QTest::newRow("547.9: below the rail, the drawer") << 547.9 << false << "Overlay" << 0.0 << 0.0;
        QTest::newRow("548: the rail over the content") << 548.0 << false << "CompactOverlay" << 48.0 << 48.0;
        QTest::newRow("819: still the rail over the content") << 819.0 << false << "CompactOverlay" << 48.0 << 48.0;
        QTest::newRow("820: the rail inline") << 820.0 << false << "CompactInline" << 48.0 << 48.0;
        QTest::newRow("899: still the rail inline") << 899.0 << false << "CompactInline" << 48.0 << 48.0;
        QTest::newRow("900: the open sidebar") << 900.0 << false << "Inline" << 270.0 << 270.0;
        QTest::newRow("a phone: the drawer whatever the width") << 1280.0 << true << "Overlay" << 0.0 << 0.0;
    }
    void layout()
    {
        QFETCH(double, width);
        QFETCH(bool, phone);
        QFETCH(QString, displayMode);
        QFETCH(double, pane);
        QFETCH(double, footerMargin);
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        QVERIFY(open(1280, 720, false));
        m_harness->view().setResizeMode(QQuickView::SizeViewToRootObject);
        page()->setWidth(width);
        QTRY_COMPARE(page()->property("displayMode").toString(), displayMode);
        QQuickItem* paneItem = m_harness->find(QStringLiteral("mainSplitViewPane"));
        QCOMPARE(paneItem->isVisible() ? paneItem->width() : 0.0, pane);
        QCOMPARE(m_harness->find(QStringLiteral("footerAreaButton"))->x(), footerMargin);
        QCOMPARE(m_harness->find(QStringLiteral("frameStack"))->x(), pane);
        QCOMPARE(page()->PaneOverlay(), displayMode.contains(u"Overlay"));
        QCOMPARE(m_harness->find(QStringLiteral("footerAreaButton"))->height(), 86.0);
        for (const char* named : {"RootGrid", "coverImagePanel", "videoContainer", "vellumbarControl",
                                  "webViewContainer", "blockGrid", "informalRing", "informalText"})
            QVERIFY2(m_harness->find(QLatin1String(named)), named);
        // The hamburger opens the sidebar inline and widens the footer's margin with it.
        if (displayMode == u"CompactInline") {
            QVERIFY(m_harness->clickSettled(QStringLiteral("NavigationMenu_HomeButton")));
            QTRY_COMPARE(paneItem->width(), 270.0);
            QCOMPARE(m_harness->find(QStringLiteral("footerAreaButton"))->x(), 270.0);
        }
    }

    // The dashboard's gestures on the demo's tiles.
    void gestures()
    {
        QVERIFY(open(1280, 800));
        // Stand-ins for the pages a tile opens.
        page()->FrameView()->RegisterPage(QStringLiteral("RadioPage"),
                                          Views::ViewsModule::qmlUrl(QStringLiteral("pages/DashboardPage.qml")));
        QTRY_VERIFY(tile(kStationTile) && tile(kRadioLabelTile));
        QTRY_VERIFY(bannerIn());
        QTRY_VERIFY(dashboard()->TimeoutForDoubleTapped() == 300);
        QVERIFY(Tests::pageSizeSettled(*m_harness, page(), m_peers));
        QSignalSpy plays(dashboard(), &DashboardPage::playRequested);
        QSignalSpy menus(dashboard(), &DashboardPage::contextMenuRequested);

        // A double tap plays the station and opens nothing.
        const QPointF station = settledTile(kStationTile);
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, station.toPoint());
        QTRY_COMPARE(plays.size(), 1);
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());

        // A tap on the play area opens nothing; a tap elsewhere opens the page after the wait.
        const QPointF labelTile = settledTile(kRadioLabelTile);
        const QRectF label = QuickHarness::sceneRect(findBelow(tile(kRadioLabelTile), QStringLiteral("playPauseArea")));
        m_harness->mouseClick(label.center());
        m_harness->mouseClick(labelTile);
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("DashboardPage"));
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("RadioPage"));
        QCOMPARE(plays.size(), 1);
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());

        // The recordings tile is local: it opens its page at once, without the wait.
        QTRY_VERIFY(tile(QStringLiteral("Recordings")));
        // The footer banner below the frame takes its room: the local group lies below the
        // fold and is scrolled to first, as a user would, once the stand-in's own load has let
        // go of the lock and of its layout.
        const QRectF recordings = m_harness->settledRect(
            [this] { return tile(QStringLiteral("Recordings")); }, 30000,
            [this] {
                return !Common::ActionLocker::Instance().ActionsAreLocked()
                    && scrollIntoView(tile(QStringLiteral("Recordings")));
            });
        QVERIFY(!recordings.isEmpty());
        m_harness->mouseClick(recordings.center());
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("RecordPage"));
        // Ends once the page's load has its answers, so no request is left running when it goes.
        QTRY_VERIFY(!page()->ViewModelRoot()->MessageShowing()->IsUiBlocked());
    }

    // The demo station's tile links to the station's page: its tap asks the server for that
    // page, which answers with the route.
    void answerTheDemoStation(const Tests::HttpTestRoute& stationPage)
    {
        const QString prefix = QString::fromLatin1(Tests::ShellPeers::kSessionPrefix);
        m_peers.catalogue.answer(prefix + QStringLiteral("broadcast/radio/browse/HomeView/station/demo/"), stationPage);
    }

    // The dashboard, the demo station's page answered by the route, shown with its banners
    // in and the tap rules set; stand-ins registered for the pages its tiles open, each page
    // opened from then on in m_shownPages: which page opens is what is looked at.
    bool openWithStandIns(const Tests::HttpTestRoute& stationPage)
    {
        answerTheDemoStation(stationPage);
        if (!open(1280, 800))
            return false;
        for (const char* stand : {"RadioPage", "SingleRadioPage"})
            page()->FrameView()->RegisterPage(QLatin1String(stand),
                                              Views::ViewsModule::qmlUrl(QStringLiteral("pages/DashboardPage.qml")));
        m_shownPages.clear();
        connect(page()->FrameView(), &Views::Frame::currentPageChanged, page(),
                [this] { m_shownPages << page()->FrameView()->CurrentRegisteredName(); });
        return QTest::qWaitFor([this] {
            return tile(kStationTile) && tile(kRadioLabelTile) && bannerIn()
                && dashboard()->TimeoutForDoubleTapped() == 300;
        }, 30000) && Tests::pageSizeSettled(*m_harness, page(), m_peers);
    }

    // A stand-in is a dashboard page and asks for a dashboard of its own: a case ends once that
    // is in, so no request is left running when the page goes.
    bool standInFilled() const
    {
        return findBelow(page()->FrameView()->CurrentPage(), QStringLiteral("dashboardTile"));
    }

    // A station whose page the server fails to give (500): the lock is held while the server
    // works and free once it has answered, and the next tap opens its page.
    void lockFreeAfterAServerError()
    {
        Tests::HttpTestRoute failing;
        failing.status = 500;
        failing.body = "{}";
        // Late enough to see the lock held while the server works.
        failing.delayMs = 300;
        QVERIFY(openWithStandIns(failing));

        m_harness->mouseClick(settledTile(kStationTile));
        QTRY_COMPARE(m_peers.requestsTo(QStringLiteral("station/demo")), 1);
        QVERIFY(Common::ActionLocker::Instance().ActionsAreLocked());
        QTRY_VERIFY_WITH_TIMEOUT(!Common::ActionLocker::Instance().ActionsAreLocked(), 10000);
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("DashboardPage"));

        // Aimed at where the label is once a drawn frame has settled the tiles.
        QTRY_VERIFY(bannerIn());
        m_harness->mouseClick(settledTile(kRadioLabelTile));
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("RadioPage"));
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(m_shownPages, QStringList{QStringLiteral("RadioPage")});
        QTRY_VERIFY(standInFilled());
    }

    // A tap that comes while the waits of a double tap's own taps still run counts: its item
    // opens after the wait, and the double-tapped one does not.
    void tapRightAfterADoubleTapCounts()
    {
        Tests::HttpTestRoute station;
        station.body = Tests::ShellPeers::fixture("radio-station-demo.json");
        QVERIFY(openWithStandIns(station));

        // The label would open the radio page after a single tap's wait.
        const QPointF label = settledTile(kRadioLabelTile);
        const QPointF demo = settledTile(kStationTile);
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, label.toPoint());
        m_harness->mouseClick(demo);
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SingleRadioPage"));
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(m_shownPages, QStringList{QStringLiteral("SingleRadioPage")});
        QCOMPARE(m_peers.requestsTo(QStringLiteral("station/demo")), 1);
        QTRY_VERIFY(standInFilled());
    }

    // A tap while another item's page is being asked for is dropped: the lock is held until
    // that page is open, and the tapped label's page never opens.
    void tapWhileAnItemOpensIsDropped()
    {
        Tests::HttpTestRoute station;
        station.body = Tests::ShellPeers::fixture("radio-station-demo.json");
        // Far longer than a tap's wait: the second tap's wait ends while the lock is held.
        station.delayMs = 1500;
        QVERIFY(openWithStandIns(station));

        const QPointF label = settledTile(kRadioLabelTile);
        m_harness->mouseClick(settledTile(kStationTile));
        QTRY_COMPARE(m_peers.requestsTo(QStringLiteral("station/demo")), 1);
        QVERIFY(Common::ActionLocker::Instance().ActionsAreLocked());
        m_harness->mouseClick(label);
        QTRY_COMPARE_WITH_TIMEOUT(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SingleRadioPage"), 10000);
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(m_shownPages, QStringList{QStringLiteral("SingleRadioPage")});
        QTRY_VERIFY(standInFilled());
    }

    void contextGestures()
    {
        // No banners: they come in after the start and move the tiles under the gestures.
        Tests::HttpTestRoute noBanners;
        noBanners.body = "{}";
        m_peers.catalogue.answer(QString::fromLatin1(Tests::ShellPeers::kSessionPrefix) + QStringLiteral("dialog/clientinfo"),
                                 noBanners);
        QVERIFY(open(1280, 800));
        QTRY_VERIFY(tile(kStationTile));
        QTRY_VERIFY(dashboard()->TimeoutForDoubleTapped() == 300);
        QSignalSpy plays(dashboard(), &DashboardPage::playRequested);
        QSignalSpy menus(dashboard(), &DashboardPage::contextMenuRequested);
        // The gestures alone: the page's menu stays shut (its first entry would lie under the
        // next press).
        QObject::disconnect(dashboard(), &DashboardPage::contextMenuRequested, dashboard(), nullptr);
        const QPointF station = settledTile(kStationTile);

        // The right button: one menu at the point.
        QTest::mouseClick(&m_harness->view(), Qt::RightButton, {}, station.toPoint());
        QTRY_COMPARE(menus.size(), 1);
        QCOMPARE(menus.at(0).at(1).toPointF(), station);

        // A touch hold: one menu, at its end.
        auto* hold = tile(kStationTile)->findChild<QObject*>(QStringLiteral("tileHold"));
        QVERIFY(hold);
        QTest::touchEvent(&m_harness->view(), const_cast<QPointingDevice*>(m_harness->touchDevice()))
            .press(0, station.toPoint());
        QTRY_VERIFY(hold->property("holding").toBool());
        QTest::touchEvent(&m_harness->view(), const_cast<QPointingDevice*>(m_harness->touchDevice()))
            .release(0, station.toPoint());
        QTRY_COMPARE(menus.size(), 2);

        // A mouse held long shows none.
        auto* tap = tile(kStationTile)->findChild<QObject*>(QStringLiteral("tileTap"));
        QTest::mousePress(&m_harness->view(), Qt::LeftButton, {}, station.toPoint());
        QTRY_VERIFY(tap->property("timeHeld").toReal() > 1.0);
        QTest::mouseRelease(&m_harness->view(), Qt::LeftButton, {}, station.toPoint());
        QCOMPARE(menus.size(), 2);

        // While the lock is taken, gestures do nothing.
        Common::ActionLocker::Instance().LockActions();
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, station.toPoint());
        QTest::mouseClick(&m_harness->view(), Qt::RightButton, {}, station.toPoint());
        const int played = plays.size();
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, station.toPoint());
        QCOMPARE(plays.size(), played);
        QCOMPARE(menus.size(), 2);
        Common::ActionLocker::Instance().UnlockActions();
    }

    // Nothing plays at start: the bar's texts, status and buttons are made when it first shows,
    // in time for the frame that shows it, and stay when it hides again.
    void barDetailsComeWhenItFirstShows()
    {
        QVERIFY(open(1280, 800));
        auto* bar = m_harness->find(QStringLiteral("footerAreaButton"));
        QVERIFY(bar && !bar->isVisible());
        QVERIFY(findBelow(bar, QStringLiteral("videoContainer")));
        QVERIFY(!findBelow(bar, QStringLiteral("footerNameText")));
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        QVERIFY(bar->isVisible());
        QQuickItem* name = findBelow(bar, QStringLiteral("footerNameText"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), kStationTile);
        QCOMPARE(findBelow(bar, QStringLiteral("footerSongText"))->property("text").toString(),
                 QStringLiteral("Demo Band - First Light"));
        QVERIFY(findBelow(bar, QStringLiteral("footerPlayPauseButton"))->isEnabled());
        playbackStates()->SetIsFooterVisible(false);
        QVERIFY(!bar->isVisible());
        playbackStates()->SetIsFooterVisible(true);
        QCOMPARE(findBelow(bar, QStringLiteral("footerNameText")), name);
    }

    // The bar follows the footer state: hidden until something plays, then the name and the
    // song line of the footer unit; the song line elides instead of pushing the buttons off.
    void nowPlayingBar()
    {
        QVERIFY(open(1280, 800));
        auto* bar = m_harness->find(QStringLiteral("footerAreaButton"));
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        auto* frameStack = m_harness->find(QStringLiteral("frameStack"));
        const qreal fullHeight = frameStack->height();

        const QString longSong = QStringLiteral("Demo Band - ") + QString(200, u'x');
        showPlayingStation(longSong);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->height(), 86.0);
        QCOMPARE(m_harness->find(QStringLiteral("coverImagePanel"))->width(), 70.0);
        QVERIFY(findBelow(bar, QStringLiteral("videoContainer")));
        QCOMPARE(findBelow(bar, QStringLiteral("footerNameText"))->property("text").toString(), kStationTile);
        auto* song = findBelow(bar, QStringLiteral("footerSongText"));
        QCOMPARE(song->property("text").toString(), longSong);
        QVERIFY(song->property("truncated").toBool());
        QVERIFY(QuickHarness::sceneRect(song).right() <= QuickHarness::sceneRect(
                    findBelow(bar, QStringLiteral("footerPreviousButton"))).left());
        QVERIFY(findBelow(bar, QStringLiteral("footerPlaybackStatusControl")));
        // The page gives the bar its room and takes it back.
        QTRY_VERIFY(frameStack->height() < fullHeight);

        playbackStates()->SetIsFooterVisible(false);
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(frameStack->height(), fullHeight);
    }

    // On a narrow window the bar drops its volume slider, so the name keeps its room; a wide
    // one shows it.
    void narrowBarKeepsTheName()
    {
        QVERIFY(open(400, 800));
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        QQuickItem* bar = shownBar();
        QVERIFY(bar);
        QVERIFY(!findBelow(bar, QStringLiteral("footerVolumeSlider"))->isVisible());
        // Room for some fifteen characters of the name beside the three buttons.
        QTRY_VERIFY(findBelow(bar, QStringLiteral("footerNameText"))->width() >= 120);
        QVERIFY(open(1280, 800));
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        QTRY_VERIFY(findBelow(m_harness->find(QStringLiteral("footerAreaButton")), QStringLiteral("footerVolumeSlider"))
                        ->isVisible());
    }

    // Previous, play/pause and next go to the playback module through the media command;
    // disabled buttons ask nothing.
    void footerButtonsGoThroughTheMediaCommand()
    {
        QVERIFY(open(1280, 800));
        Tests::RecordingPlaybackCommands playback;
        recordPlayback(playback);
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        QQuickItem* bar = shownBar();
        QVERIFY(bar);
        QVERIFY(m_harness->clickSettled([bar] { return findBelow(bar, QStringLiteral("footerPlayPauseButton")); }));
        QTRY_COMPARE(playback.calls.size(), 1);
        QCOMPARE(playback.calls.at(0), QStringLiteral("FooterPlayPauseStopButtonClick"));
        QVERIFY(m_harness->clickSettled([bar] { return findBelow(bar, QStringLiteral("footerNextButton")); }));
        QTRY_COMPARE(playback.calls.size(), 2);
        QVERIFY(playback.calls.at(1).startsWith(QStringLiteral("NavigateNextPreviouse")));
        QVERIFY(m_harness->clickSettled([bar] { return findBelow(bar, QStringLiteral("footerPreviousButton")); }));
        QTRY_COMPARE(playback.calls.size(), 3);
        QVERIFY(playback.calls.at(2).startsWith(QStringLiteral("NavigateNextPreviouse")));
        QVERIFY(playback.calls.at(1) != playback.calls.at(2));

        playbackStates()->FooterUnit()->SetIsNextEnabled(false);
        QVERIFY(m_harness->clickSettled([bar] { return findBelow(bar, QStringLiteral("footerNextButton")); }));
        QTest::qWait(0);
        QCOMPARE(playback.calls.size(), 3);
        // The volume slider shows the player's volume.
        page()->ViewModelRoot()->PlaybackController()->Player()->SetVolume(40);
        QTRY_COMPARE(findBelow(bar, QStringLiteral("footerVolumeSlider"))->property("value").toDouble(), 40.0);
    }

    // The bar's tap before the view models exist, or with nothing playing, does nothing and
    // leaves the action lock free.
    void footerTapIsGuarded()
    {
        QVERIFY(open(1280, 800, false));
        page()->spawnFooterButton_Click();
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        page()->mainPage_Loaded();
        QTRY_VERIFY_WITH_TIMEOUT(page()->Started(), 15000);
        page()->spawnFooterButton_Click();
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        QQuickItem* bar = shownBar();
        QVERIFY(bar);
        QVERIFY(m_harness->clickSettled([bar] { return findBelow(bar, QStringLiteral("footerNameText")); }));
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("DashboardPage"));
    }

    // A tap on the bar opens the playing station's page from the server's spawn view, the
    // action lock held until it is open; a tap while the lock is taken asks nothing.
    void footerTapOpensThePlayingStation()
    {
        Tests::HttpTestRoute station;
        station.body = Tests::ShellPeers::fixture("radio-station-demo.json");
        // Late enough to see the lock held while the server works.
        station.delayMs = 300;
        m_peers.catalogue.answer(QString::fromLatin1(Tests::ShellPeers::kSessionPrefix)
                                     + QStringLiteral("broadcast/common/spawnView"),
                                 station);
        QVERIFY(open(1280, 800));
        // A stand-in for the station page: where the tap goes is what is looked at.
        page()->FrameView()->RegisterPage(QStringLiteral("SingleRadioPage"),
                                          Views::ViewsModule::qmlUrl(QStringLiteral("pages/DashboardPage.qml")));
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        playbackStates()->FooterUnit()->SetUnitType(Common::UnitType::RADIO);
        QQuickItem* bar = shownBar();
        QVERIFY(bar);
        const QPointF name = m_harness->settledRect([bar] { return findBelow(bar, QStringLiteral("footerNameText")); }).center();

        Common::ActionLocker::Instance().LockActions();
        m_harness->mouseClick(name);
        Common::ActionLocker::Instance().UnlockActions();
        QCOMPARE(m_peers.requestsTo(QStringLiteral("spawnView")), 0);

        m_harness->mouseClick(name);
        QVERIFY(Common::ActionLocker::Instance().ActionsAreLocked());
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SingleRadioPage"));
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(m_peers.requestsTo(QStringLiteral("spawnView")), 1);
        bool asked = false;
        for (const auto& request : m_peers.catalogue.requests())
            asked |= request.path.contains("spawnView")
                && request.request.target.contains("resource=radio&spawnOriginResource=footer");
        QVERIFY(asked);
        // The stand-in's own dashboard answered, so no request is left running when it goes.
        QTRY_VERIFY_WITH_TIMEOUT(standInFilled(), 30000);
    }

    void recordMark_data()
    {
        QTest::addColumn<int>("recorder");
        QTest::addColumn<bool>("ofThePlayingStation");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("waiting");
        using R = Common::ShadowRecorderState;
        QTest::newRow("recording continuously: shown") << int(R::CONTINUERECORDING) << true << true << false;
        QTest::newRow("cutting into songs: shown") << int(R::RECORDANDCUT) << true << true << false;
        QTest::newRow("waiting for the first song: shown dimmed") << int(R::RECORDANDCUT_WAIT) << true << true << true;
        QTest::newRow("waiting to record continuously: shown dimmed")
            << int(R::CONTINUERECORDING_WAIT) << true << true << true;
        QTest::newRow("the recorder connecting: none") << int(R::CONNECTING) << true << false << false;
        QTest::newRow("another station recording: none") << int(R::CONTINUERECORDING) << false << false << false;
    }
    // The bar's record mark follows the recorder state of the playing station's live status as
    // the status updater hands it over; a stopped recorder takes it away.
    void recordMark()
    {
        QFETCH(int, recorder);
        QFETCH(bool, ofThePlayingStation);
        QFETCH(bool, shown);
        QFETCH(bool, waiting);
        QVERIFY(open(1280, 800));
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        auto* unit = playbackStates()->FooterUnit();
        unit->SetUnitType(Common::UnitType::RADIO);
        unit->UnitStatus()->setControllerId(QStringLiteral("demo"));
        QQuickItem* bar = shownBar();
        QVERIFY(bar);
        QQuickItem* mark = findBelow(bar, QStringLiteral("footerRecordMark"));
        QVERIFY(mark);
        QVERIFY(!mark->isVisible());
        auto* updater = dynamic_cast<ViewModel::StatusUpdating::StatusUpdaterViewModel*>(
            page()->ViewModelRoot()->NavigationController()->StatusUpdater());
        QVERIFY(updater);

        auto status = std::make_shared<Types::LivingItems::ControllerStatus>();
        status->setControllerId(ofThePlayingStation ? QStringLiteral("demo") : QStringLiteral("another"));
        status->setControllerStateIndex(Common::ControllerState::STARTED);
        status->setRecorderStateIndex(Common::ShadowRecorderState(recorder));
        updater->Update(status, Common::UpdateType::RECORDER);
        QTRY_COMPARE(mark->isVisible(), shown);
        if (shown) {
            QCOMPARE(mark->opacity(), waiting ? 0.5 : 1.0);
            // Before the name, which makes room for it.
            QCOMPARE(findBelow(bar, QStringLiteral("footerNameText"))->property("leftPadding").toReal(), 16.0);
        }

        status->setControllerId(QStringLiteral("demo"));
        status->setRecorderStateIndex(Common::ShadowRecorderState::STOPPED);
        updater->Update(status, Common::UpdateType::RECORDER);
        QTRY_VERIFY(!mark->isVisible());
    }

    void banners_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("footerShown");
        QTest::addColumn<double>("footerHeight");
        QTest::addColumn<double>("dashboardHeight");
        QTest::newRow("tall desktop: both at the server's heights") << 1280 << 900 << false << true << 120.0 << 300.0;
        QTest::newRow("under three dashboard heights: standard") << 1280 << 899 << false << true << 120.0 << 86.0;
        QTest::newRow("a window under 600 high: standard footer") << 700 << 599 << false << true << 86.0 << 86.0;
        QTest::newRow("a phone gets no footer banner") << 400 << 900 << true << false << 0.0 << 300.0;
    }
    // The client information is sent once; its answer fills the footer and the dashboard
    // banner, each a card naming the content's host, sized by the window.
    void banners()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, phone);
        QFETCH(bool, footerShown);
        QFETCH(double, footerHeight);
        QFETCH(double, dashboardHeight);
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        QVERIFY(open(width, height));
        QTRY_COMPARE(m_peers.requestsTo(QStringLiteral("dialog/clientinfo")), 1);
        QTRY_VERIFY(tile(kStationTile));

        auto* footer = page()->findChild<Views::FooterDialogControl*>(QStringLiteral("footerDialogControl"));
        QVERIFY(footer);
        if (footerShown) {
            QTRY_VERIFY(footer->isVisible());
            QTRY_COMPARE(footer->height(), footerHeight);
            QCOMPARE(footer->DialogControlSource(), QStringLiteral("https://www.example.org/corvane/footer-news"));
        } else {
            QVERIFY(!footer->isVisible());
            QCOMPARE(footer->height(), 0.0);
        }
        auto* banner = dashboard()->findChild<Views::DashboardDialogControl*>(QStringLiteral("dashboardInfoDialog"));
        QVERIFY(banner);
        QTRY_VERIFY(banner->isVisible());
        QTRY_COMPARE(banner->height(), dashboardHeight);
        QCOMPARE(banner->DialogControlSource(), QStringLiteral("https://www.example.org/corvane/dashboard-news"));
        QVERIFY(findBelow(banner, QStringLiteral("webViewContainer")));
    }

    // The backdrop shows while the module's state says so, at its opacity, and hides with it.
    void backdropFollowsTheModuleState()
    {
        QVERIFY(open(1280, 800));
        auto* backdrop = m_harness->find(QStringLiteral("vellumbarControl"));
        QVERIFY(backdrop);
        auto* state = page()->ViewModelRoot()->PlaybackController()->Vellumbar()->VellumbarComponentState();
        QCOMPARE(page()->VellumbarState(), state);
        state->SetOpacityOption(0.25);
        state->SetBackgroundSkinVisibility(false);
        QTRY_VERIFY(!backdrop->isVisible());
        state->SetBackgroundSkinVisibility(true);
        QTRY_VERIFY(backdrop->isVisible());
        QTRY_COMPARE(findBelow(backdrop, QStringLiteral("vellumbarImage"))->opacity(), 0.25);
        state->SetBackgroundSkinVisibility(false);
        QTRY_VERIFY(!backdrop->isVisible());
    }

    // A double tap on a podcast tile plays it through the registry's command and opens
    // nothing; a right click opens the tile's menu in the shared context menu.
    void dashboardPlayAndMenu()
    {
        QVERIFY(open(1280, 800));
        Tests::RecordingPlaybackCommands playback;
        recordPlayback(playback);
        const QString podcast = QStringLiteral("Field Notes");
        QTRY_VERIFY(tile(podcast));
        QTRY_VERIFY(bannerIn());
        QTRY_VERIFY(dashboard()->TimeoutForDoubleTapped() == 300);
        QVERIFY(Tests::pageSizeSettled(*m_harness, page(), m_peers));
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, settledTile(podcast).toPoint());
        QTRY_COMPARE(playback.calls.size(), 1);
        QVERIFY(playback.calls.at(0).startsWith(QStringLiteral("ContextPlayPauseButtonClick")));
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("DashboardPage"));

        // The menu comes with the overlays, after the first frame.
        QObject* menu = nullptr;
        QTRY_VERIFY((menu = page()->findChild<QObject*>(QStringLiteral("ContextFlyout"))));
        QTest::mouseClick(&m_harness->view(), Qt::RightButton, {}, settledTile(kStationTile).toPoint());
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(!page()->ContextMenu()->Entries().isEmpty());
        page()->ContextMenu()->HideMenu();
        QTRY_VERIFY(!menu->property("opened").toBool());
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        for (const char* skin : {"Light", "Dark", "Tessaro"}) {
            for (int width : {1280, 700, 400})
                QTest::addRow("%s %d", skin, width) << QString::fromLatin1(skin) << width << false;
            QTest::addRow("%s MOBILE", skin) << QString::fromLatin1(skin) << 400 << true;
        }
    }
    // The filled dashboard in the main page with the bar playing a recorded station, kept as
    // pictures ("shell" beside the program).
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(bool, phone);
        Common::LocalSettings::SetAppThemeStyle(skin);
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        QVERIFY(open(width, 800));
        QTRY_VERIFY(tile(kStationTile));
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        showPlayingStation(QStringLiteral("Demo Band - First Light"));
        QTRY_VERIFY(m_harness->find(QStringLiteral("footerAreaButton"))->isVisible());
        QTRY_VERIFY(dashboard()->findChild<QQuickItem*>(QStringLiteral("dashboardInfoDialog"))->isVisible());
        auto* status = playbackStates()->FooterUnit()->UnitStatus().get();
        status->setControllerId(QStringLiteral("demo"));
        status->setRecorderStateIndex(Common::ShadowRecorderState::CONTINUERECORDING);
        QTRY_VERIFY(m_harness->find(QStringLiteral("footerRecordMark"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/shell");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder
            + QStringLiteral("/main-%1-%2.png")
                  .arg(skin.toLower(), phone ? QStringLiteral("mobile") : QString::number(width));
        QCOMPARE(m_harness->savePng(path), path);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestMainPage)

#include "tst_MainPage.moc"
