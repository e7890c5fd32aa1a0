/*
 * Checks which view models the browse factory makes itself and which it takes from a wrapped
 * factory, and that a replaced radio view model cannot alter its successor. The first test looks
 * at the concrete types, through the navigation module and on a factory used alone. The second
 * holds back a server answer, replaces the view model while its load is waiting, and then inspects
 * the new page state. Both use the one fake server, while the services are set up and dropped
 * around each test.
 */
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/BrowseNavigationViewModelFactory.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/DashboardNavigationViewModel.h"
#include "viewmodel/EpisodeNavigationViewModel.h"
#include "viewmodel/PodcastNavigationViewModel.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/TilesViewModel.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "viewmodel/statusupdating/StatusUpdaterViewModel.h"

#include <QPointer>
#include <QTest>

using namespace Corvane;
using Tests::FakeCatalogueServer;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestBrowseNavigationViewModelFactory : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;
    // Optional so that cleanup can destroy the services between tests and init can set them up
    // again.
    std::optional<Api::AppServices> m_services;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
    }

    void init() { Tests::prepareBrowseCase(m_services, m_server); }
    void cleanup() { m_services.reset(); }

    // The navigation module makes the four browse view models and the status updater; the others
    // come from the factory it was given.
    void makesTheBrowseViewModels()
    {
        ViewModel::CorvaneViewModel vm;
        auto others = std::make_shared<Tests::RecordingNavigationViewModels>();
        auto& module = *vm.NavigationController();
        // Must come before ActivateModule, which creates the view models through the factory set
        // at that time.
        module.SetViewModelFactory(std::make_shared<ViewModel::BrowseNavigationViewModelFactory>(others));
        module.ActivateModule(vm);
        // The cast gives null both for a missing view model and for one of another class, so each
        // check covers the two cases.
        QVERIFY(dynamic_cast<ViewModel::DashboardNavigationViewModel*>(module.DashboardNavigation()));
        QVERIFY(dynamic_cast<ViewModel::RadioNavigationViewModel*>(module.RadioNavigation()));
        QVERIFY(dynamic_cast<ViewModel::PodcastNavigationViewModel*>(module.PodcastNavigation()));
        QVERIFY(dynamic_cast<ViewModel::EpisodeNavigationViewModel*>(module.EpisodeNavigation()));
        QVERIFY(dynamic_cast<ViewModel::RecordingTab::RecordNavigationViewModel*>(module.RecordNavigation()));
        QVERIFY(dynamic_cast<ViewModel::StatusUpdating::StatusUpdaterViewModel*>(module.StatusUpdater()));
        // The tiles are the one recording type here, which shows that this creation was passed on
        // to the wrapped factory.
        QVERIFY(dynamic_cast<Tests::RecordingTiles*>(module.TilesViewModel()));

        // With no factory to pass on to, the tiles are the real class too.
        ViewModel::BrowseNavigationViewModelFactory alone;
        QVERIFY(
            dynamic_cast<ViewModel::RecordingTab::RecordNavigationViewModel*>(alone.CreateRecordNavigation(vm).get()));
        QVERIFY(dynamic_cast<ViewModel::StatusUpdating::StatusUpdaterViewModel*>(alone.CreateStatusUpdater(vm).get()));
        QVERIFY(dynamic_cast<ViewModel::TilesViewModel*>(alone.CreateTilesViewModel().get()));
    }

    // A second activation replaces the radio view model; the old one's load that was still
    // waiting for the server changes neither its page nor the new one's.
    void replacedViewModelIgnoresItsPendingAnswer()
    {
        // The late answer differs from the initial state in two visible ways, the base path
        // "/late/" and one list entry, so either would show if it were applied to the new page.
        auto slow = Tests::jsonAnswer(R"({"TYPES":{"jData.broadcast.radio.BrowseListView":1,)"
                                      R"("jData.broadcast.Label":2},"TYPE":1,"basePath":"/late/","data":[)"
                                      R"({"TYPE":2,"text":"late","navigationURL":"l"}]})");
        // Long enough for the second activation to happen while the load is still waiting.
        slow.delayMs = 300;
        m_server.answer(QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/"), slow);
        const auto rigHolder = Tests::rigWithReal<ViewModel::RadioNavigationViewModel>(
            m_server, QStringLiteral("radioPage"), &Tests::RecordingNavigationViewModels::makeRadio);
        Tests::NavigationTestRig& rig = *rigHolder;
        // A QPointer turns null when its object is destroyed, so it can be tested after the
        // replacement where a raw pointer would dangle.
        QPointer<ViewModel::RadioNavigationViewModel> old(
            static_cast<ViewModel::RadioNavigationViewModel*>(rig.vm->NavigationController()->RadioNavigation()));
        // A QCoro task starts at once and runs to its first suspension, so the load is under way
        // before the navigation is activated again.
        auto load = old->LoadRadioPage();
        rig.activateNavigation();
        QVERIFY(!old);
        // Waits until the old load has ended, so the checks below come after the delayed answer
        // and not before it. The task is moved because it cannot be copied.
        Tests::awaitTask(std::move(load));
        auto& current = *rig.vm->NavigationController()->RadioNavigation()->BroadcastPageState();
        QCOMPARE(current.BaseRadioPath(), QStringLiteral("/broadcast/radio/browse/HomeView/"));
        QVERIFY(!current.ServerItemsCollectionViewSource()->HasSource());
        // Six deactivations and no radio entry: the radio view model is the real class here and
        // does not write to the recorders' log.
        QCOMPARE(rig.calls(),
                 (QStringList{"dashboard#1 deactivate", "podcast#1 deactivate", "episode#1 deactivate",
                              "record#1 deactivate", "status#1 deactivate", "tiles#1 deactivate"}));
    }
};

CORVANE_TEST_MAIN(TestBrowseNavigationViewModelFactory)
#include "tst_BrowseNavigationViewModelFactory.moc"
