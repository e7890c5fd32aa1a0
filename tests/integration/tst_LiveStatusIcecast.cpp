#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/api/events/XmppSender.h"
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/TabItemModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/statusupdating/StatusUpdaterViewModel.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Corvane;
using Common::ActivePageName;
using Common::ShadowPlayerState;
using Tests::ProsodyServer;
using Tests::SwitchPeers;
using Tests::XmppSender;
using ViewModel::Playback::ViewUnit;

static const QString g_home = Tests::useTemporaryHome();

namespace {

const QString Domain = QStringLiteral("corvane.test");
const QString Password = QStringLiteral("s3ss10n-id");
const QString AppJid = QStringLiteral("app@corvane.test");
const QString StationUid = QStringLiteral("live-station");

// A server message with one replace event naming the station's song.
QString replaceMessage(int sequenceNumber, const QString& streamUID, const QString& artist, const QString& title)
{
    return QStringLiteral("{\"sequenceNumber\":%1,\"TYPES\":{\"jData.events.List.ReplaceItems\":5},"
                          "\"events\":[{\"TYPE\":5,\"data\":[{\"stream\":{\"streamUID\":\"%2\"},"
                          "\"currentlyPlaying\":{\"artist\":\"%3\",\"title\":\"%4\",\"age\":0}}]}]}")
        .arg(sequenceNumber)
        .arg(streamUID, artist, title);
}

// The player states a unit went through, as its notices showed them, repeats folded.
class UnitStates {
public:
    explicit UnitStates(ViewUnit& unit) : unit(unit)
    {
        // Every status the screen applies sets the unit's central icon, changed or not.
        QObject::connect(&unit, &ViewUnit::centralIconChanged, &unit, [this] { seen(); });
    }

    const QList<ShadowPlayerState>& states() const { return passed; }
    bool reached(ShadowPlayerState state) const { return !passed.isEmpty() && passed.last() == state; }

private:
    void seen()
    {
        const ShadowPlayerState now = unit.UnitStatus()->PlayerStateIndex();
        if (passed.isEmpty() || passed.last() != now)
            passed << now;
    }

    ViewUnit& unit;
    QList<ShadowPlayerState> passed;
};

} // namespace

// A station started from the radio list as a user would start it: the real station server, the
// audio engine, the catalogue server and the XMPP server, and the status shown on screen.
class TestLiveStatusIcecast : public QObject {
    Q_OBJECT

    SwitchPeers m_peers;
    std::unique_ptr<ProsodyServer> m_prosody;
    std::unique_ptr<Api::AppServices> m_services;
    std::unique_ptr<XmppSender> m_sender;
    std::unique_ptr<ViewModel::CorvaneViewModel> m_vm;
    std::shared_ptr<Tests::RecordingNavigationViewModels> m_views;
    int m_sequence = 0;

    ViewModel::Playback::PlaybackStates& states() const { return *m_vm->PlaybackController()->States(); }
    ViewModel::StatusUpdating::StatusUpdaterViewModel& updater() const
    {
        return *dynamic_cast<ViewModel::StatusUpdating::StatusUpdaterViewModel*>(
            m_vm->NavigationController()->StatusUpdater());
    }
    Tests::RecordingListPage& radioPage() const
    {
        return *dynamic_cast<Tests::RecordingListPage*>(m_vm->NavigationController()->RadioNavigation());
    }

    void send(const QString& streamUID, const QString& artist, const QString& title)
    {
        m_sender->client().sendMessage(AppJid, replaceMessage(++m_sequence, streamUID, artist, title));
    }

    // The central view model's activation of the modules a playback needs, with the real status
    // updater of the navigation handed to the player.
    void activate()
    {
        auto& vm = *m_vm;
        vm.RequestController()->ActivateModule(*vm.SessionController());
        vm.NavigationController()->ActivateModule(vm);
        vm.ControllersController()->ActivateModule(*vm.SessionController(), *vm.RequestController(),
                                                   *vm.NavigationController());
        auto* statusUpdater = dynamic_cast<ViewModel::IStatusUpdater*>(vm.NavigationController()->StatusUpdater());
        QVERIFY(statusUpdater);
        vm.PlaybackController()->ActivateModule(*vm.ActivePage(), *vm.SessionController(), *vm.RequestController(),
                                                *vm.ControllersController(), *vm.FrameNavigator(),
                                                *vm.NavigationController(), statusUpdater);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("GSETTINGS_BACKEND", "memory");
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QString error;
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));

        ProsodyServer::Options options;
        options.hosts = {Domain};
        options.allowUnencryptedPlainAuth = true;
        m_prosody = std::make_unique<ProsodyServer>(options);
        for (const QString& user : {QStringLiteral("app"), QStringLiteral("server")})
            QVERIFY2(m_prosody->registerUser(user, Domain, Password, &error), qPrintable(error));
        QVERIFY2(m_prosody->start(&error), qPrintable(error));

        Api::AppServices::Options services = Tests::catalogueServices();
        services.xmpp.serverAddress = QStringLiteral("127.0.0.1");
        services.xmpp.port = m_prosody->port();
        m_services = std::make_unique<Api::AppServices>(services);
        Api::Requests::Connector::SetInternetProbe([] { return true; });
        Api::Requests::Connector::SetFreezeStateForRegularRequests(false);
        m_sender = std::make_unique<XmppSender>(*m_prosody, QStringLiteral("server@") + Domain, Password);
        QTRY_VERIFY_WITH_TIMEOUT(m_sender->isConnected(), 20000);

        m_vm = std::make_unique<ViewModel::CorvaneViewModel>();
        m_vm->SessionController()->CopyGeoData(m_peers.session.GeoData());
        m_vm->SessionController()->CopyDiscoveredServersData(m_peers.session.DiscoveredServers());
        m_vm->SessionController()->CopySessionData(m_peers.session.SessionData());
        m_views = std::make_shared<Tests::RecordingNavigationViewModels>();
        m_views->makeStatusUpdater = [](ViewModel::CorvaneViewModel& model) {
            return std::make_unique<ViewModel::StatusUpdating::StatusUpdaterViewModel>(model);
        };
        m_vm->NavigationController()->SetViewModelFactory(m_views);
        // Twice, as a session restart does: only the current updater may act.
        activate();
        activate();

        Api::Events::XmppManager::Instance().ConnectToXMPPServer(AppJid, Password);
        // Messages reach the app once it is logged in: a marker song goes round first.
        auto& footer = *states().FooterUnit();
        footer.SetIsClear(false);
        footer.SetUnitType(Common::UnitType::RADIO);
        footer.SetItemUid(QStringLiteral("marker"));
        footer.UnitStatus()->setControllerId(QStringLiteral("marker"));
        int polls = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (polls++ % 10 == 0)
                    send(QStringLiteral("marker"), QStringLiteral("M"), QStringLiteral("Ready"));
                return footer.UnitDetail3() == u"M - Ready";
            }(),
            20000);
    }

    void cleanupTestCase()
    {
        if (m_vm) {
            Tests::awaitTask(m_vm->ControllersController()->StopAllControllers());
            m_vm->NavigationController()->StatusUpdater()->deactivate();
        }
        m_vm.reset();
        if (m_services)
            Api::Events::XmppManager::Instance().DissconnectFromXMPPServer();
        m_sender.reset();
        m_services.reset();
        m_prosody.reset();
    }

    // Started from the list: the footer follows the controller from connecting to playing, the
    // server's song shows in the footer and the list, and a station that dies leaves nothing
    // playing behind: the footer and the list item stopped, no history entry, no activity mark on
    // the radio tab.
    void aStationStartedFromTheListShowsItsLifeOnScreen()
    {
        m_vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        const auto entity = m_peers.station(StationUid);
        auto listed = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        listed->stream = entity->data->stream;
        listed->currentlyPlaying = std::make_shared<Types::Base::BroadcastCurrentPlaying>();
        auto list = std::make_shared<Types::Base::BroadcastListView>();
        list->setData(QList<std::shared_ptr<Types::Base::BroadcastBaseItem>>{listed});
        radioPage().pageState.SetInternalListViewData(list);
        auto* radioTab = m_vm->PaneShell()->RadioItem();
        QVERIFY(!radioTab->IsItemHasActivity());

        ViewUnit& footer = *states().FooterUnit();
        const UnitStates footerStates(footer);
        QList<ShadowPlayerState> engine;
        auto* player = m_vm->PlaybackController()->Player();
        connect(player, &ViewModel::Modules::Playback::PlayerComponent::currentPlaybackStateChanged, this,
                [&engine, player] {
                    if (engine.isEmpty() || engine.last() != player->CurrentPlaybackState())
                        engine << player->CurrentPlaybackState();
                });
        Tests::awaitTask(m_vm->PlaybackController()->ContextPlayPauseButtonClick(listed));
        QCOMPARE(footer.ItemUid(), StationUid);
        QVERIFY(states().IsFooterVisible());
        QTRY_VERIFY_WITH_TIMEOUT(footerStates.reached(ShadowPlayerState::PLAYING), 30000);
        // The footer went through what the engine went through, in its order, from connecting on
        // (the engine reports buffering only when its source fills below what it needs).
        const auto fromConnecting = [](const QList<ShadowPlayerState>& states) {
            return states.mid(states.indexOf(ShadowPlayerState::CONNECTING));
        };
        const QList<ShadowPlayerState> shown = fromConnecting(footerStates.states());
        QCOMPARE(shown, fromConnecting(engine));
        QCOMPARE(shown.first(), ShadowPlayerState::CONNECTING);
        QCOMPARE(shown.last(), ShadowPlayerState::PLAYING);
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        const auto entry = updater().GetControllerStatus(StationUid);
        QVERIFY(entry);
        QCOMPARE(entry->PlayerStateIndex(), ShadowPlayerState::PLAYING);
        QTRY_COMPARE(listed->stream->Status()->PlayerStateIndex(), ShadowPlayerState::PLAYING);
        QVERIFY(radioTab->IsItemHasActivity());

        send(StationUid, QStringLiteral("A"), QStringLiteral("T"));
        QTRY_COMPARE_WITH_TIMEOUT(footer.UnitDetail3(), QStringLiteral("A - T"), 20000);
        QTRY_COMPARE(listed->currentlyPlaying->Title(), QStringLiteral("T"));
        QCOMPARE(listed->currentlyPlaying->Artist(), QStringLiteral("A"));

        // The station's encoder dies: the mount goes, the server stays.
        m_peers.icecast->stopSource();
        QTRY_VERIFY_WITH_TIMEOUT(footerStates.reached(ShadowPlayerState::STOPPED), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!updater().GetControllerStatus(StationUid), 20000);
        QVERIFY(!radioTab->IsItemHasActivity());
        QVERIFY(!footer.UnitStatus()->IsPlayingInProgress());
        // The list took the stopped state before the entry went.
        QVERIFY(!listed->stream->Status()->IsPlayingInProgress());
    }
};

CORVANE_TEST_MAIN(TestLiveStatusIcecast)
#include "tst_LiveStatusIcecast.moc"
