/*
 * Activates the playback module several times over one set of collaborators and checks which
 * player component is live afterwards and what reaches it. A module has no component until
 * ActivateModule is called, and each activation puts a new component over the single media player
 * that PlayerKeeper owns. That player outlives the modules, so its sink is chosen and the session
 * bus is started in initTestCase, before a test activates anything. Calls on the module and key
 * presses sent by playerctl are then followed down to the component's signals and the shared
 * player's state.
 */
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/RecordingPlayerStates.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/Playerctl.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Corvane;
using Platform::MediaControls;
using Tests::Playerctl;
using ViewModel::Modules::Playback::CustomSmtcInfo;
using ViewModel::Modules::Playback::PlaybackControllerModule;
using ViewModel::Modules::Playback::PlayerComponent;

// The call runs during static initialisation, ahead of main, so the temporary home is already set
// when the fixture's members are constructed. The returned value is not read again.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// qOverload fixes the argument list, so QSignalSpy's constructor gets one definite member pointer
// even if the name has overloads.
const auto pressedSignal = qOverload<MediaControls::Button, std::shared_ptr<CustomSmtcInfo>>(
    &PlayerComponent::OnSmtcButtonPressed);

} // namespace

class TestPlaybackControllerModulePlayer : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    ViewModel::ActivePageModel m_page;
    ViewModel::FrameNavigatorViewModel m_frame;
    ViewModel::Modules::Session::SessionControllerModule m_session;
    ViewModel::Modules::Request::RequestControllerModule m_request;
    ViewModel::NavigationControllerModule m_navigation;
    ViewModel::Modules::Controller::ControllersOperationModule m_controllers;

    // The modules are locals of the tests and the collaborators are members of the fixture, so
    // what is passed here by reference outlives each module.
    void activate(PlaybackControllerModule& module, ViewModel::IStatusUpdater* statusUpdater = nullptr)
    {
        module.ActivateModule(m_page, m_session, m_request, m_controllers, m_frame, m_navigation, statusUpdater);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the tests of the whole class, including those that do not
        // run playerctl.
        if (!Playerctl::present())
            QSKIP("playerctl is not installed");
        // GStreamer's fakesink needs no audio device, and sync=true holds buffers to the clock, so
        // playback advances in real time.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_bus.start());
    }

    // Each activation makes a new player component with the status updater of that moment, on
    // the one shared player, and announces it.
    void eachActivationMakesANewPlayer()
    {
        PlaybackControllerModule module;
        QVERIFY(!module.Player());
        QSignalSpy changed(&module, &PlaybackControllerModule::playerChanged);
        Tests::RecordingPlayerStates first;
        activate(module, &first);
        PlayerComponent* const firstPlayer = module.Player();
        QVERIFY(firstPlayer);
        QCOMPARE(firstPlayer->StatusUpdater(), &first);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(module.property("player").value<PlayerComponent*>(), firstPlayer);

        activate(module);
        QCOMPARE(changed.count(), 2);
        // The first component's pointer is only compared from here on, not dereferenced, since the
        // module no longer works with it.
        QVERIFY(module.Player() != firstPlayer);
        QVERIFY(!module.Player()->StatusUpdater());
        QCOMPARE(&module.Player()->CurrentPlayer(), &Platform::PlayerKeeper::Instance().Player());
        QVERIFY(module.SmtcWorker() && module.SmtcWorker()->isActive());
    }

    // After three activations a media key, pressed once on the desktop, reaches the last
    // player once and no other.
    void aKeyActsOnceAfterThreeActivations()
    {
        PlaybackControllerModule module;
        // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers. Each
        // spy watches the component of its own activation, which lets a press be traced to the
        // component that got it.
        QList<std::shared_ptr<QSignalSpy>> presses;
        for (int i = 0; i < 3; ++i) {
            activate(module);
            presses.append(std::make_shared<QSignalSpy>(module.Player(), pressedSignal));
        }
        // The last component must hold the plain service name, since playerctl looks the player up
        // by name on the bus.
        QCOMPARE(module.Player()->Smtc().busName(), MediaControls::ServiceName);
        const auto result = Playerctl::run(
            {QStringLiteral("-p"), QStringLiteral("CorvaneOstrel"), QStringLiteral("play-pause")});
        QCOMPARE(result.exitCode, 0);
        // The exit code only says that playerctl finished; the press arrives through this
        // process's event loop, which QTRY_COMPARE keeps running. The zero counts for the earlier
        // components mean something only after this wait.
        QTRY_COMPARE(presses.at(2)->count(), 1);
        QCOMPARE(presses.at(2)->at(0).at(0).value<MediaControls::Button>(), MediaControls::Button::Play);
        QCOMPARE(presses.at(2)->at(0).at(1).value<std::shared_ptr<CustomSmtcInfo>>(), module.Player()->SmtcInfo());
        QCOMPARE(presses.at(0)->count(), 0);
        QCOMPARE(presses.at(1)->count(), 0);
    }

    void repeatAndMuteGoToThePlayer()
    {
        PlaybackControllerModule module;
        // Without a component both calls must pass harmlessly and leave nothing behind. The two
        // switches after activation give a RepeatState of 2, so the early one was not saved up and
        // replayed.
        module.SwitchRepeatOption();
        module.MuteUnmutePlayback();
        activate(module);
        module.SwitchRepeatOption();
        module.SwitchRepeatOption();
        QCOMPARE(module.Player()->RepeatState(), 2);

        Platform::MediaPlayer& player = module.Player()->CurrentPlayer();
        const bool before = player.isMuted();
        const bool componentMuted = module.Player()->IsMuted();
        module.MuteUnmutePlayback();
        QCOMPARE(player.isMuted(), !before);
        // The component's own flag follows the volume, not the mute.
        QCOMPARE(module.Player()->IsMuted(), componentMuted);
        // The second toggle checks the way back and also leaves the shared player as it was found.
        module.MuteUnmutePlayback();
        QCOMPARE(player.isMuted(), before);
    }
};

CORVANE_TEST_MAIN(TestPlaybackControllerModulePlayer)

#include "tst_PlaybackControllerModulePlayer.moc"
