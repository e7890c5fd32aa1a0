/*
 * Follows the root view model through its life: what it holds when constructed, what activation
 * wires together, and how StopActivity winds it down. Construction must be free of side effects,
 * activation hands modules and session data to one another, and stopping ends the controllers
 * first and the player second while regular requests are held back. The freeze flag and the event
 * hubs are process-wide and outlive each view model, so the tests check that nothing is left
 * behind in them. Failing stops are provoked by handlers that throw.
 */
#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "controller/ControllerStatusUpdater.h"
#include "controller/local/LocalController.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

#include <QSet>
#include <QTest>
#include <QTimer>

using namespace Corvane;
using Api::Requests::Connector;
using Tests::FakeCatalogueServer;
using ViewModel::CorvaneViewModel;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Every QObject the view model owns, with what they own in turn.
QList<QObject*> ownedObjects(const CorvaneViewModel& vm)
{
    // A hand-kept list of roots; a new QObject member is covered by the timer check only if it is
    // added here or is a child of one of these.
    QList<QObject*> roots{vm.ActivePage(),           vm.BackHandler(),        vm.PaneShell(),
                          vm.MessageShowing(),       vm.SearchQuery(),        vm.SessionController(),
                          vm.PlaybackController(),   vm.RecorderController(), vm.DownloaderController(),
                          vm.NavigationController(), vm.CommandsController(), vm.SizeController()};
    QList<QObject*> all = roots;
    for (QObject* root : roots)
        all << root->findChildren<QObject*>();
    return all;
}

// Uses one name for the full name, the display name and the UID, so that two calls with different
// names, such as a.mp3 and b.mp3, describe two separate files.
std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> localFile(const QString& name)
{
    auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    entity->file->placeType = QStringLiteral("radio");
    entity->file->fullName = name;
    entity->file->displayName = name;
    entity->file->fileUID = name;
    return entity;
}

// A regular request to the catalogue server: status 200 when it went out.
int sendRegularRequest(const FakeCatalogueServer& server)
{
    // The path has no answer of its own, so the server's fallback serves it. If regular requests
    // were still frozen, this would not come back with 200.
    return Tests::awaitTask(
               Connector::SendRequest(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET,
                                      QStringLiteral("https://") + server.host() + QStringLiteral("/after-stop"),
                                      server.host(), QString()))
        .HttpStatus;
}

} // namespace

class TestCorvaneViewModel : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        Connector::SetInternetProbe([] { return true; });
        // The flag is static in the connector, so it is set to a known value before the first test
        // reads it.
        Connector::SetFreezeStateForRegularRequests(false);
        // Server and session are already known to the core here, so a view model that sent
        // something on construction would have a target that can record it.
        Api::Core::SetCorvaneServer(m_server.host());
        Api::Core::SetSessionID(QStringLiteral("sid-constructed"));
        // Answers paths without a route of their own, such as the sentinel and the request sent
        // after a stop, with a default route.
        m_server.setFallback(Tests::HttpTestRoute{});
    }

    void membersAreMadeOnceAndKept()
    {
        const CorvaneViewModel vm;
        // The accessors return unrelated types, so their addresses are gathered as void pointers.
        // That allows one null check and one comparison over the whole list.
        const QList<const void*> first{vm.ActivePage(),           vm.BackHandler(),        vm.PaneShell(),
                                       vm.FrameNavigator(),       vm.MessageShowing(),     vm.SearchQuery(),
                                       vm.SessionController(),    vm.RequestController(),  vm.ControllersController(),
                                       vm.PlaybackController(),   vm.RecorderController(), vm.DownloaderController(),
                                       vm.NavigationController(), vm.CommandsController(), vm.SizeController()};
        QCOMPARE(first.size(), 15);
        QVERIFY(!first.contains(nullptr));
        // A set drops duplicates, so 15 entries left from 15 means that no two accessors return
        // the same object.
        QCOMPARE(QSet<const void*>(first.begin(), first.end()).size(), 15);

        // What QML reads through the properties is the same object as what C++ reads.
        QCOMPARE(vm.property("activePage").value<ViewModel::ActivePageModel*>(), vm.ActivePage());
        QCOMPARE(vm.property("paneShell").value<ViewModel::SplitViewShell*>(), vm.PaneShell());
        QCOMPARE(vm.property("messageShowing").value<ViewModel::MessageShowingViewModel*>(), vm.MessageShowing());
        QCOMPARE(vm.property("sessionController").value<ViewModel::Modules::Session::SessionControllerModule*>(),
                 vm.SessionController());
    }

    void constructedStateIsIdle()
    {
        const CorvaneViewModel vm;
        QVERIFY(!vm.IsStarted());
        QVERIFY(!vm.property("isStarted").toBool());
        QCOMPARE(vm.ActivePage()->ActivePage(), Common::ActivePageName::NONE);
        QVERIFY(!vm.MessageShowing()->GridVisibility());
        QCOMPARE(vm.SearchQuery()->RadioSearchQuery(), QStringLiteral(""));
        // QString compares a null string and an empty one as equal, so the check before this one
        // cannot tell them apart. The query must be empty but not null.
        QVERIFY(!vm.SearchQuery()->RadioSearchQuery().isNull());
        QCOMPARE(vm.SearchQuery()->PodcastSearchQuery(), QStringLiteral(""));
        QVERIFY(!vm.SearchQuery()->IsMoovingFromSingle());
        // A tab counts as idle only if both of its flags are off.
        for (const ViewModel::TabItemModel* item : vm.PaneShell()->ShellList())
            QVERIFY(!item->IsItemActive() && !item->IsItemHasActivity());
    }

    // The session module's constructed state: nothing of a session yet, the pinger idle.
    void sessionModuleStartsWithoutSession()
    {
        const CorvaneViewModel vm;
        auto& session = *vm.SessionController();
        QVERIFY(!session.IsInitialised());
        QVERIFY(!session.GeoData());
        QVERIFY(!session.DiscoveredServers());
        QVERIFY(!session.SessionData());
        // The result and the authentication type already read as anonymous while SignedIn is false
        // and there is no session data, so neither of them shows that a session exists.
        QCOMPARE(session.SignInResultType(), Common::SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS);
        QCOMPARE(session.AuthType(), Common::AuthenticationType::ANONYMOUS);
        QVERIFY(!session.SignedIn());
        // The two names start as null strings, unlike the pinger's session id below, which starts
        // empty but not null.
        QVERIFY(session.UserName().isNull());
        QVERIFY(session.VisibleUserName().isNull());
        // The holder exists from the start and only its three parts are missing, so it can be read
        // before a session without a null check on the holder itself.
        QVERIFY(session.DialogInfo());
        QVERIFY(!session.DialogInfo()->DashboardInfo());
        QVERIFY(!session.DialogInfo()->FooterInfo());
        QVERIFY(!session.DialogInfo()->AppAdInfo());

        auto& pinger = vm.SessionController()->Pinger();
        QVERIFY(!pinger.IsRunning());
        QCOMPARE(pinger.SessionId(), QStringLiteral(""));
        QVERIFY(!pinger.SessionId().isNull());
        QVERIFY(pinger.CorvaneServer().isNull());
    }

    // The counterpart of the activation test: the members found empty here are those that
    // activation fills.
    void requestAndControllersModulesHoldNothingYet()
    {
        const CorvaneViewModel vm;
        QVERIFY(!vm.RequestController()->GeoData());
        QVERIFY(!vm.RequestController()->SessionData());
        QVERIFY(!vm.RequestController()->DiscoveredServers());
        QVERIFY(vm.ControllersController()->ControllersList().isEmpty());
        QVERIFY(!vm.ControllersController()->SessionController());
        QVERIFY(!vm.ControllersController()->RequestController());
        QVERIFY(!vm.ControllersController()->NavigationController());
    }

    // Construction subscribes to nothing, starts no timer and sends nothing: the process-wide
    // events keep no handler, no timer of the view model runs, XMPP stays unconnected, and a
    // request asked for after construction is the first to reach the server (the connector
    // sends in the order requests were asked for).
    void constructionSubscribesStartsAndSendsNothing()
    {
        // The server is shared by the tests in this class, so earlier requests are dropped before
        // the count at the end.
        m_server.clearRequests();
        const auto vm = std::make_unique<CorvaneViewModel>();

        // The hubs are singletons, so these checks also fail if a view model destroyed in an
        // earlier test left a handler behind.
        auto& xmpp = Api::Events::XmppManager::Instance();
        QVERIFY(!xmpp.OnMessageStreamReceived.hasHandlers());
        QVERIFY(!xmpp.OnMessageReplaceReceived.hasHandlers());
        QVERIFY(!xmpp.OnMessageRefreshReceived.hasHandlers());
        QVERIFY(!xmpp.IsConnected());
        auto& hub = Controller::ControllerStatusUpdater::Instance();
        QVERIFY(!hub.OnControllerStatusWasChanged.hasHandlers());
        QVERIFY(!hub.OnControllerRequiresAboutNewFile.hasHandlers());
        QVERIFY(!hub.OnControllerRequiresAboutRefreshNeeded.hasHandlers());

        QVERIFY(!vm->SessionController()->Pinger().IsRunning());
        for (const QObject* object : ownedObjects(*vm)) {
            // The cast gives null for objects that are not timers. Idle timers may exist; only a
            // running one fails, and its object name is printed.
            if (const auto* timer = qobject_cast<const QTimer*>(object))
                QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        }
        // A frozen connector would hold the sentinel back, so this is checked before the sentinel
        // is sent.
        QVERIFY(!Connector::IsRegularRequestsFreezed());

        const auto sentinel = Tests::awaitTask(Connector::SendRequest(
            Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET,
            QStringLiteral("https://") + m_server.host() + QStringLiteral("/sentinel"), m_server.host(), QString()));
        QCOMPARE(sentinel.HttpStatus, 200);
        const auto seen = m_server.requests();
        // The size is compared first because a failed QCOMPARE leaves the function, which protects
        // the index below.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].path, QByteArray("/sentinel"));
    }

    // Every trigger runs the same steps: afterwards the request module holds the session
    // module's own objects, the controllers module the session, request and navigation modules,
    // and the view model counts as started; nothing is replaced.
    void activation_data()
    {
        QTest::addColumn<Common::AppStartTrigger>("trigger");
        QTest::newRow("default") << Common::AppStartTrigger::DEFAULT;
        QTest::newRow("rediscovery") << Common::AppStartTrigger::REDISCOVERY;
        QTest::newRow("internet") << Common::AppStartTrigger::INTERNET;
        QTest::newRow("sign-in") << Common::AppStartTrigger::SIGNIN;
    }

    void activation()
    {
        QFETCH(Common::AppStartTrigger, trigger);
        CorvaneViewModel vm;
        auto* const session = vm.SessionController();
        auto* const requests = vm.RequestController();
        // Gives the session module data to hand over. Without it the session comparison below
        // would match one null pointer with another.
        session->SetEmptySession();
        Tests::awaitTask(vm.ActivateModules(trigger));
        QVERIFY(vm.IsStarted());
        // Compares addresses, not contents: the request module must share the session module's
        // objects and not hold equal copies.
        QCOMPARE(requests->SessionData().get(), session->SessionData().get());
        QCOMPARE(requests->GeoData().get(), session->GeoData().get());
        QCOMPARE(requests->DiscoveredServers().get(), session->DiscoveredServers().get());
        QCOMPARE(vm.ControllersController()->SessionController(), session);
        QCOMPARE(vm.ControllersController()->RequestController(), requests);
        QCOMPARE(vm.ControllersController()->NavigationController(), vm.NavigationController());

        // A later session reaches the request module without a new activation; a second
        // activation keeps the view model started and its members in place.
        auto next = std::make_shared<Types::Session::SessionDataModel>();
        next->session_id = QStringLiteral("sid-next");
        // The new id must be readable through the request module straight away, with no activation
        // in between.
        session->CopySessionData(next);
        QCOMPARE(requests->SessionData()->session_id, QStringLiteral("sid-next"));
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        QVERIFY(vm.IsStarted());
        // The pointers taken before the first activation must still match after the second, so
        // code that keeps them stays valid.
        QCOMPARE(vm.RequestController(), requests);
        QCOMPARE(vm.SessionController(), session);
    }

    // The activation hands the playback module to the commands: the footer's repeat button
    // reaches the player of that activation.
    void activationGivesTheCommandsThePlaybackModule()
    {
        CorvaneViewModel vm;
        vm.SessionController()->SetEmptySession();
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        auto* media = vm.CommandsController()->MediaCommands();
        QVERIFY(media->CanExecute(QVariant()));
        QVERIFY(vm.CommandsController()->PlaybackEpisodeItemCommand()->CanExecute(QVariant()));
        // Read first because the expected value is relative to it: the state steps through three
        // values and wraps, so 0 becomes 1 and 2 becomes 0.
        const int repeat = vm.PlaybackController()->Player()->RepeatState();
        media->Execute(QVariant(QStringLiteral("Repeat")));
        // Polled, so that the command may finish its work after Execute has returned.
        QTRY_COMPARE(vm.PlaybackController()->Player()->RepeatState(), (repeat + 1) % 3);
    }

    // Before the first session start the request module takes empty holders: none.
    void activationBeforeAnySessionTakesNone()
    {
        CorvaneViewModel vm;
        // SetEmptySession is left out on purpose: activation has to complete and count as started
        // with no session data at all.
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        QVERIFY(vm.IsStarted());
        QVERIFY(!vm.RequestController()->SessionData());
    }

    // Before the first activation nothing is stopped and the requests are never held back.
    void stopActivityBeforeActivationChangesNothing()
    {
        CorvaneViewModel vm;
        auto* const controllers = vm.ControllersController();
        // A controller can be obtained before activation, so there is something that StopActivity
        // could stop and must leave alone.
        const auto listed = controllers->GetLocalControllerForUsing(localFile(QStringLiteral("a.mp3")), true);
        bool frozenOnce = false;
        // Set by any stop of this controller, whatever the freeze state. Together with the list
        // size of 1, it shows that the controller was neither stopped nor removed.
        const auto seen = listed->OnControllerStopped.subscribe([&](auto*) { frozenOnce = true; });
        Tests::awaitTask(vm.StopActivity());
        QVERIFY(!frozenOnce);
        QCOMPARE(controllers->ControllersList().size(), 1);
        QVERIFY(!Connector::IsRegularRequestsFreezed());
    }

    // Every running controller stops while regular requests are held back; then they go out.
    void stopActivityStopsEveryControllerWhileRequestsAreHeldBack()
    {
        CorvaneViewModel vm;
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        auto* const controllers = vm.ControllersController();
        const auto first = controllers->GetLocalControllerForUsing(localFile(QStringLiteral("a.mp3")), true);
        const auto second = controllers->GetLocalControllerForUsing(localFile(QStringLiteral("b.mp3")), false);
        // Takes the freeze state at the moment of each stop, since after StopActivity the flag is
        // off again and would tell nothing.
        QList<bool> frozenAtStop;
        const auto firstSeen = first->OnControllerStopped.subscribe(
            [&](auto*) { frozenAtStop.append(Connector::IsRegularRequestsFreezed()); });
        const auto secondSeen = second->OnControllerStopped.subscribe(
            [&](auto*) { frozenAtStop.append(Connector::IsRegularRequestsFreezed()); });
        Tests::awaitTask(vm.StopActivity());
        // Two entries mean that each controller stopped once, and both being true that the freeze
        // came before the first stop and lasted past the second.
        QCOMPARE(frozenAtStop, (QList<bool>{true, true}));
        QVERIFY(controllers->ControllersList().isEmpty());
        QVERIFY(!Connector::IsRegularRequestsFreezed());
        // The flag alone could be off while requests stay queued, so a real request is sent to
        // show that they flow again.
        QCOMPARE(sendRegularRequest(m_server), 200);
    }

    // A stop that fails is logged and reaches the caller, and regular requests still go out.
    void failedStopActivityLetsRequestsGoOutAgain()
    {
        CorvaneViewModel vm;
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        const auto listed = vm.ControllersController()->GetLocalControllerForUsing(localFile(QStringLiteral("c.mp3")),
                                                                                   true);
        // Throws out of the controller's own stop event, so the error starts in the middle of
        // StopActivity, after the requests were frozen.
        const auto failing = listed->OnControllerStopped.subscribe(
            [](auto*) { throw std::runtime_error("the stop broke"); });
        Tests::DiagnosticCapture capture;
        // Turns the outcome into a value that can be compared: the error's text, or an empty array
        // if nothing was thrown. The lambda is kept in a variable because its coroutine uses the
        // captures until it ends.
        auto stop = [&vm]() -> QCoro::Task<QByteArray> {
            try {
                co_await vm.StopActivity();
            } catch (const std::runtime_error& error) {
                co_return QByteArray(error.what());
            }
            co_return QByteArray();
        };
        QCOMPARE(Tests::awaitTask(stop()), QByteArray("the stop broke"));
        QVERIFY(capture.shortTexts().contains(QStringLiteral("Stopping the controllers failed")));
        // The freeze must be lifted on the failing path as well, or regular requests would stay
        // blocked after the error.
        QVERIFY(!Connector::IsRegularRequestsFreezed());
        QCOMPARE(sendRegularRequest(m_server), 200);
    }
    // The player stops after the controllers: it shows STOPPED and the desktop's controls say
    // Stopped, with regular requests still held back.
    void stopActivityStopsThePlayerAfterTheControllers()
    {
        CorvaneViewModel vm;
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        auto* const player = vm.PlaybackController()->Player();
        QVERIFY(player);
        // The player has to be in another state first, since the test listens for the change to
        // STOPPED.
        player->SetCurrentPlaybackState(Common::ShadowPlayerState::PLAYING);
        const auto listed = vm.ControllersController()->GetLocalControllerForUsing(localFile(QStringLiteral("d.mp3")),
                                                                                   true);
        QStringList order;
        const auto stopped = listed->OnControllerStopped.subscribe(
            [&](auto*) { order << QStringLiteral("controller"); });
        // Notes the freeze state when STOPPED is shown: "player" if requests are still held back,
        // "late" if they were already let go. A release that came too early would give controller,
        // late.
        connect(player, &ViewModel::Modules::Playback::PlayerComponent::currentPlaybackStateChanged, this, [&] {
            if (player->CurrentPlaybackState() == Common::ShadowPlayerState::STOPPED)
                order << (Connector::IsRegularRequestsFreezed() ? QStringLiteral("player") : QStringLiteral("late"));
        });
        Tests::awaitTask(vm.StopActivity());
        // The exact list fixes the order and also that each of the two stopped only once.
        QCOMPARE(order, (QStringList{QStringLiteral("controller"), QStringLiteral("player")}));
        QCOMPARE(player->CurrentSmtcStatus(), Platform::MediaControls::PlaybackStatus::Stopped);
        QVERIFY(!Connector::IsRegularRequestsFreezed());
    }

    // A failing stop of the controllers does not keep the player playing.
    void failedControllerStopStillStopsThePlayer()
    {
        CorvaneViewModel vm;
        Tests::awaitTask(vm.ActivateModules(Common::AppStartTrigger::DEFAULT));
        auto* const player = vm.PlaybackController()->Player();
        player->SetCurrentPlaybackState(Common::ShadowPlayerState::PLAYING);
        const auto listed = vm.ControllersController()->GetLocalControllerForUsing(localFile(QStringLiteral("e.mp3")),
                                                                                   false);
        const auto failing = listed->OnControllerStopped.subscribe(
            [](auto*) { throw std::runtime_error("the stop broke"); });
        // True means that the error reached the caller, so the test cannot pass on a stop that
        // never failed.
        auto stop = [&vm]() -> QCoro::Task<bool> {
            try {
                co_await vm.StopActivity();
            } catch (const std::runtime_error&) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(Tests::awaitTask(stop()));
        // Checked after the error was caught: stopping the player must not depend on the
        // controllers having stopped without one.
        QCOMPARE(player->CurrentPlaybackState(), Common::ShadowPlayerState::STOPPED);
        QVERIFY(!Connector::IsRegularRequestsFreezed());
    }
};

CORVANE_TEST_MAIN(TestCorvaneViewModel)
#include "tst_CorvaneViewModel.moc"
