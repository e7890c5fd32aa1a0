/*
 * Drives the playback controller module through a real view model and checks how it shares the
 * playing item between the page header and the footer. Each test activates the module, fills the
 * header and playing units by hand, calls ShowHideFooter and reads back the units, icons, margin
 * and signals. The large table varies the page and what is playing; the smaller tests cover
 * repeated calls, units without ids and repeated activation. Activation replaces the states
 * object, so units must be fetched after it.
 */
#include "tests/helpers/TestMain.h"
#include "tests/helpers/ScriptedWindowState.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/playback/PlaybackStates.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using Common::ActivePageName;
using Common::PlaybackCentralIcon;
using Common::ShadowPlayerState;
using Common::UnitType;
using ViewModel::Modules::Playback::PlaybackControllerModule;
using ViewModel::Playback::PlaybackStates;
using ViewModel::Playback::ViewUnit;

// Initialised before main runs, so the temporary home is in place before a view model is
// constructed there.
static const QString g_home = Tests::useTemporaryHome();

namespace {

// What plays: nothing, the header's item, or another one.
enum class Playing { Nothing, Same, Other };

// Uses uid as both item id and controller id and derives the title from it, so "h" gives "h
// title". Tests that need another title or id overwrite it afterwards.
void fill(ViewUnit& unit, UnitType type, const QString& uid, const QString& podcast, ShadowPlayerState player)
{
    unit.SetIsClear(false);
    unit.SetUnitType(type);
    unit.SetItemUid(uid);
    unit.SetAdditionalUid(podcast);
    unit.SetUnitDetail1(uid + QStringLiteral(" title"));
    unit.UnitStatus()->setControllerId(uid);
    unit.UnitStatus()->setPlayerStateIndex(player);
}

} // namespace

// Qt Test runs all slots and rows on one object, so they share this view model. Tests therefore
// call activated() to begin with new states instead of what the last row left behind.
class TestPlaybackControllerModule : public QObject {
    Q_OBJECT

    ViewModel::CorvaneViewModel m_vm;

    // Passes the view model's own parts to the module, which stays owned by the view model.
    // References taken from States() before this call belong to the earlier activation.
    PlaybackControllerModule& activated()
    {
        auto& module = *m_vm.PlaybackController();
        module.ActivateModule(*m_vm.ActivePage(), *m_vm.SessionController(), *m_vm.RequestController(),
                              *m_vm.ControllersController(), *m_vm.FrameNavigator(), *m_vm.NavigationController());
        return module;
    }

private Q_SLOTS:
    void showHideFooter_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("playing");
        QTest::addColumn<bool>("footerVisible");
        QTest::addColumn<QString>("headerUid");
        QTest::addColumn<QString>("headerDetail");
        QTest::addColumn<QString>("footerUid");
        QTest::addColumn<int>("headerIcon");
        QTest::addColumn<int>("footerIcon");
        // Enum values travel through the table as int, which QFETCH handles without registering
        // the enum types; the test casts them back.
        const int play = int(PlaybackCentralIcon::PLAY);
        const int pause = int(PlaybackCentralIcon::PAUSE);
        const int stop = int(PlaybackCentralIcon::STOP);
        const auto radio = int(UnitType::RADIO);
        const auto episode = int(UnitType::EPISODE);
        const auto local = int(UnitType::LOCAL);
        // The playing unit is titled "playing title", so a header still reading "h title" shows
        // that only the state came across. The pause icon shows that the state did arrive.
        QTest::newRow("station page, its station plays: header takes the state only, no footer")
            << int(ActivePageName::SINGLE_RADIO) << radio << int(Playing::Same) << false << "h" << "h title" << ""
            << pause << play;
        QTest::newRow("station page, another station plays: footer with it and a stop icon")
            << int(ActivePageName::SINGLE_RADIO) << radio << int(Playing::Other) << true << "h" << "h title" << "p"
            << play << stop;
        QTest::newRow("station page, nothing plays: no footer")
            << int(ActivePageName::SINGLE_RADIO) << radio << int(Playing::Nothing) << false << "h" << "h title" << ""
            << play << play;
        // Unlike the station row, the header is expected to end up with "playing title", which can
        // only come from the playing unit.
        QTest::newRow("local file page, its file plays: header takes a full copy")
            << int(ActivePageName::SINGLE_LOCAL) << local << int(Playing::Same) << false << "h" << "playing title" << ""
            << pause << play;
        QTest::newRow("local file page, another file plays: footer")
            << int(ActivePageName::SINGLE_LOCAL) << local << int(Playing::Other) << true << "h" << "h title" << "p"
            << play << stop;
        QTest::newRow("local file page, nothing plays: no footer")
            << int(ActivePageName::SINGLE_LOCAL) << local << int(Playing::Nothing) << false << "h" << "h title" << ""
            << play << play;
        // The match rests on the podcast id "podcast-h", as the playing item id is changed to
        // "another episode". The header must keep its own id and title and still switch to pause.
        QTest::newRow("episode page, an episode of the same podcast plays: no footer")
            << int(ActivePageName::EPISODE) << episode << int(Playing::Same) << false << "h" << "h title" << ""
            << pause << play;
        // The footer icon expected here is play, where the station and local file rows with
        // another item expect stop.
        QTest::newRow("episode page, another podcast plays: footer")
            << int(ActivePageName::EPISODE) << episode << int(Playing::Other) << true << "h" << "h title" << "p"
            << play << play;
        QTest::newRow("episode page, nothing plays: no footer")
            << int(ActivePageName::EPISODE) << episode << int(Playing::Nothing) << false << "h" << "h title" << ""
            << play << play;
        // The header is filled with "h" before the call, so an empty id and title prove that it
        // was cleared.
        QTest::newRow("podcast page, something plays: header cleared, footer")
            << int(ActivePageName::PODCAST) << episode << int(Playing::Other) << true << "" << "" << "p" << play
            << pause;
        // The header is cleared here even though nothing plays; the dashboard and settings rows
        // with nothing playing keep "h".
        QTest::newRow("podcast page, nothing plays: header cleared only")
            << int(ActivePageName::PODCAST) << episode << int(Playing::Nothing) << false << "" << "" << "" << play
            << play;
        QTest::newRow("dashboard, a station plays: footer, header cleared")
            << int(ActivePageName::DASHBOARD) << radio << int(Playing::Other) << true << "" << "" << "p" << play
            << pause;
        // The cleared playing unit has no column of its own; the test checks it separately for
        // this page.
        QTest::newRow("dashboard, nothing plays: no footer, playing unit cleared")
            << int(ActivePageName::DASHBOARD) << radio << int(Playing::Nothing) << false << "h" << "h title" << ""
            << play << play;
        QTest::newRow("record page, an episode plays: footer")
            << int(ActivePageName::RECORD) << episode << int(Playing::Other) << true << "" << "" << "p" << play
            << pause;
        QTest::newRow("settings, nothing plays: no footer")
            << int(ActivePageName::SETTING) << local << int(Playing::Nothing) << false << "h" << "h title" << ""
            << play << play;
    }

    void showHideFooter()
    {
        QFETCH(int, page);
        QFETCH(int, type);
        QFETCH(int, playing);
        QFETCH(bool, footerVisible);
        QFETCH(QString, headerUid);
        QFETCH(QString, headerDetail);
        QFETCH(QString, footerUid);
        QFETCH(int, headerIcon);
        QFETCH(int, footerIcon);
        auto& module = activated();
        auto& states = *module.States();
        m_vm.ActivePage()->SetActivePage(ActivePageName(page));
        // The header starts out stopped in every row, so a playing state or a pause icon found
        // later must come from the call.
        fill(*states.HeaderUnit(), UnitType(type), QStringLiteral("h"), QStringLiteral("podcast-h"),
             ShadowPlayerState::STOPPED);
        if (Playing(playing) == Playing::Same)
            fill(*states.PlayingUnit(), UnitType(type), QStringLiteral("h"), QStringLiteral("podcast-h"),
                 ShadowPlayerState::PLAYING);
        else if (Playing(playing) == Playing::Other)
            fill(*states.PlayingUnit(), UnitType(type), QStringLiteral("p"), QStringLiteral("podcast-p"),
                 ShadowPlayerState::PLAYING);
        // Replaces the title that fill() wrote, so it must come after it. Without this, a full
        // copy and a state-only copy would both leave "h title" in the header.
        states.PlayingUnit()->SetUnitDetail1(QStringLiteral("playing title"));
        // On the episode page another episode of the page's podcast counts as the same.
        if (ActivePageName(page) == ActivePageName::EPISODE && Playing(playing) == Playing::Same)
            states.PlayingUnit()->SetItemUid(QStringLiteral("another episode"));

        // The spies are created after the setup, so they count only what happens from the first
        // ShowHideFooter call on.
        QSignalSpy visible(&states, &PlaybackStates::isFooterVisibleChanged);
        QSignalSpy margin(&states, &PlaybackStates::listMarginChanged);
        module.ShowHideFooter();
        QCOMPARE(states.IsFooterVisible(), footerVisible);
        // The list gets 86 of bottom margin while the footer shows and none otherwise, so the
        // margin must change together with the visibility.
        QCOMPARE(states.ListMargin().bottom(), footerVisible ? 86.0 : 0.0);
        QCOMPARE(states.HeaderUnit()->ItemUid(), headerUid);
        QCOMPARE(states.HeaderUnit()->UnitDetail1(), headerDetail);
        QCOMPARE(states.FooterUnit()->ItemUid(), footerUid);
        QCOMPARE(int(states.HeaderUnit()->CentralIcon()), headerIcon);
        QCOMPARE(int(states.FooterUnit()->CentralIcon()), footerIcon);
        // The episode page is left out of this state check; there only the header's icon is
        // compared.
        if (Playing(playing) == Playing::Same && ActivePageName(page) != ActivePageName::EPISODE)
            QCOMPARE(states.HeaderUnit()->UnitStatus()->PlayerStateIndex(), ShadowPlayerState::PLAYING);
        if (Playing(playing) == Playing::Nothing && ActivePageName(page) == ActivePageName::DASHBOARD)
            QVERIFY(states.PlayingUnit()->IsClear());
        // The same call again announces the footer and the margin again.
        module.ShowHideFooter();
        // One signal per call is expected, even though the second call changes neither value.
        QCOMPARE(visible.count(), 2);
        QCOMPARE(margin.count(), 2);
    }

    void footerTakesAStationFullyOnceThenItsStateOnly()
    {
        auto& module = activated();
        auto& states = *module.States();
        m_vm.ActivePage()->SetActivePage(ActivePageName::DASHBOARD);
        fill(*states.PlayingUnit(), UnitType::RADIO, QStringLiteral("p"), {}, ShadowPlayerState::PLAYING);
        module.ShowHideFooter();
        QCOMPARE(states.FooterUnit()->UnitDetail1(), QStringLiteral("p title"));
        // Title and state both change between the two calls, so the second call shows which of
        // them still reaches the footer: the title stays "p title" and the state becomes
        // BUFFERING.
        states.PlayingUnit()->SetUnitDetail1(QStringLiteral("changed"));
        states.PlayingUnit()->UnitStatus()->setPlayerStateIndex(ShadowPlayerState::BUFFERING);
        module.ShowHideFooter();
        QCOMPARE(states.FooterUnit()->UnitDetail1(), QStringLiteral("p title"));
        QCOMPARE(states.FooterUnit()->UnitStatus()->PlayerStateIndex(), ShadowPlayerState::BUFFERING);
        QVERIFY(states.IsFooterContainsPlayingUnits());
        // The header was never filled after this activation, so it has no station id that could
        // match.
        QVERIFY(!states.IsHeaderContainsPlayingUnits());
    }

    void unitsWithoutIdsNeverContainThePlayingStation()
    {
        auto& module = activated();
        auto& states = *module.States();
        fill(*states.PlayingUnit(), UnitType::RADIO, QStringLiteral("p"), {}, ShadowPlayerState::PLAYING);
        // Both units are default constructed and so equal to each other; that alone must not count
        // as a match with the playing station "p".
        const ViewUnit one;
        const ViewUnit two;
        QVERIFY(!module.IsViewContainsPlayingUnit(one, two));
        // The counterpart with a real id: the playing unit given for both arguments has to match,
        // so the check above cannot pass just because the method returns false for everything.
        QVERIFY(module.IsViewContainsPlayingUnit(*states.PlayingUnit(), *states.PlayingUnit()));
    }

    void everyActivationMakesItsObjectsAnewAndAnnouncesThem()
    {
        auto& module = *m_vm.PlaybackController();
        Tests::ScriptedWindowState window;
        // The window state is set before activating, because the video box is expected only when
        // there is one.
        module.SetWindowState(&window);
        QSignalSpy states(&module, &PlaybackControllerModule::statesChanged);
        QSignalSpy vellumbar(&module, &PlaybackControllerModule::vellumbarChanged);
        QSignalSpy box(&module, &PlaybackControllerModule::videoBoxChanged);
        activated();
        // These pointers are kept only to compare addresses after the second activation and are
        // not dereferenced.
        const auto* firstStates = module.States();
        const auto* firstBox = module.VideoBox();
        QVERIFY(firstBox);
        activated();
        QVERIFY(module.States() && module.States() != firstStates);
        QVERIFY(module.VideoBox() && module.VideoBox() != firstBox);
        // Two activations have run since the spies were attached, so each property must have been
        // announced exactly twice.
        QCOMPARE(states.count(), 2);
        QCOMPARE(vellumbar.count(), 2);
        QCOMPARE(box.count(), 2);
        // Dropping the window state lets the third activation show that no box is made without it.
        // It also keeps the shared module from holding a pointer to this local object after the
        // test returns.
        module.SetWindowState(nullptr);
        activated();
        QVERIFY(!module.VideoBox());
    }
};

CORVANE_TEST_MAIN(TestPlaybackControllerModule)
#include "tst_PlaybackControllerModule.moc"
