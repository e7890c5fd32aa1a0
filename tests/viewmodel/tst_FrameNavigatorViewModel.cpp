/*
 * Tests how a page name becomes a frame navigation and how the page view models are made and
 * replaced. The navigator tests activate a FrameNavigatorViewModel with a scripted frame and
 * compare the calls it logs. The module tests give NavigationControllerModule a recording factory,
 * activate it once or twice and compare the creation log, the order of the change signals and tags
 * such as "radio#2", whose number is the activation that made the object. A factory has to be set
 * before ActivateModule, since activation is the step that uses it.
 */
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/NavigationControllerModule.h"

#include <QPointer>
#include <QTest>

#include <stdexcept>

using namespace Corvane;
using Tests::RecordingNavigationViewModels;
using Tests::ScriptedFrameHost;
using ViewModel::CorvaneViewModel;
using ViewModel::FrameNavigatorViewModel;
using ViewModel::NavigationControllerModule;

// Runs as a static initialiser, ahead of the main at the end of the file. The variable itself is
// not read again; the call is made for its effect.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The names of the module's notices, in the order they came.
QStringList* recordNotices(NavigationControllerModule& module, QObject* context)
{
    // The list belongs to context: it is deleted when context is destroyed, so callers must
    // neither delete it nor read it after that.
    auto* names = new QStringList;
    QObject::connect(context, &QObject::destroyed, [names] { delete names; });
    // Generic, so that it takes a pointer to any of the signals whatever its signature. The inner
    // lambda outlives this function and therefore copies the list pointer and the name, which
    // points to a string literal and stays valid.
    const auto on = [&](auto signal, const char* name) {
        QObject::connect(&module, signal, context, [names, name] { *names << QString::fromLatin1(name); });
    };
    // The order of these connections does not shape the list; the order in which the module emits
    // does. The tiles have no entry because they come without a notice.
    on(&NavigationControllerModule::dashboardNavigationChanged, "DashboardNavigation");
    on(&NavigationControllerModule::radioNavigationChanged, "RadioNavigation");
    on(&NavigationControllerModule::podcastNavigationChanged, "PodcastNavigation");
    on(&NavigationControllerModule::episodeNavigationChanged, "EpisodeNavigation");
    on(&NavigationControllerModule::recordNavigationChanged, "RecordNavigation");
    on(&NavigationControllerModule::pageNavigationChanged, "PageNavigation");
    on(&NavigationControllerModule::statusUpdaterChanged, "StatusUpdater");
    return names;
}

// Recording view models whose episode view model fails to be made from the given activation on.
class FailingEpisodeFactory final : public ViewModel::NavigationViewModelFactory {
public:
    // With failFrom 2 the first activation succeeds and the second one throws when it asks for the
    // episode view model.
    explicit FailingEpisodeFactory(int failFrom) : failFrom(failFrom) {}

    std::unique_ptr<ViewModel::BrowsePageNavigation> CreateDashboardNavigation(CorvaneViewModel& vm) override
    {
        return inner.CreateDashboardNavigation(vm);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreateRadioNavigation(CorvaneViewModel& vm) override
    {
        return inner.CreateRadioNavigation(vm);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreatePodcastNavigation(CorvaneViewModel& vm) override
    {
        return inner.CreatePodcastNavigation(vm);
    }
    std::unique_ptr<ViewModel::EpisodePageNavigation> CreateEpisodeNavigation(CorvaneViewModel& vm) override
    {
        // Throws before the inner factory is asked, so no episode creation is logged for that
        // activation. The dashboard, radio and podcast objects have been handed out by then.
        if (inner.generation >= failFrom)
            throw std::runtime_error("episode view model failed");
        return inner.CreateEpisodeNavigation(vm);
    }
    std::unique_ptr<ViewModel::RecordPageNavigation> CreateRecordNavigation(CorvaneViewModel& vm) override
    {
        return inner.CreateRecordNavigation(vm);
    }
    std::unique_ptr<ViewModel::PageContentUpdater> CreateStatusUpdater(CorvaneViewModel& vm) override
    {
        return inner.CreateStatusUpdater(vm);
    }
    std::unique_ptr<ViewModel::ReplaceableViewModel> CreateTilesViewModel() override
    {
        return inner.CreateTilesViewModel();
    }

    // One recording factory serves all activations, so its generation goes on counting and the
    // tags of old and new objects can be told apart.
    RecordingNavigationViewModels inner;
    const int failFrom;
};

// Finds the recording type by trying one cast after another and returns its tag, for example
// "episode#1". The casts are dynamic_cast, which works without a Q_OBJECT macro in the recording
// classes.
QString nameOf(const QObject* viewModel)
{
    const auto* page = dynamic_cast<const Tests::RecordingListPage*>(viewModel);
    if (page)
        return page->tag.name;
    if (const auto* episode = dynamic_cast<const Tests::RecordingEpisodePage*>(viewModel))
        return episode->tag.name;
    if (const auto* record = dynamic_cast<const Tests::RecordingRecordPage*>(viewModel))
        return record->tag.name;
    if (const auto* status = dynamic_cast<const Tests::RecordingStatusUpdater*>(viewModel))
        return status->tag.name;
    if (const auto* tiles = dynamic_cast<const Tests::RecordingTiles*>(viewModel))
        return tiles->tag.name;
    // A null pointer fails each cast above and ends here as "none", while "other" is an object of
    // a type not tried. A failed comparison thus tells a missing object from an unexpected one.
    return viewModel ? QStringLiteral("other") : QStringLiteral("none");
}

} // namespace

class TestFrameNavigatorViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Feeds navigateTo: the page asked for, whether the pane lies over the content, and the exact
    // calls the frame should log, in order.
    void navigateTo_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QStringList>("calls");
        const QStringList pages{QStringLiteral("DashboardPage"),   QStringLiteral("RadioPage"),
                                QStringLiteral("SingleRadioPage"), QStringLiteral("SingleLocalPage"),
                                QStringLiteral("PodcastPage"),     QStringLiteral("EpisodePage"),
                                QStringLiteral("RecordPage"),      QStringLiteral("SigninPage")};
        for (const QString& page : pages) {
            QTest::addRow("%s opens in a wide layout, the pane left as it is", qPrintable(page))
                << page << false << QStringList{QStringLiteral("Navigate ") + page};
        }
        // The expected list fixes the order too: the frame navigates first and the pane closes
        // after it.
        QTest::newRow("a page opened over an overlay pane closes the pane")
            << QStringLiteral("RadioPage") << true
            << QStringList{QStringLiteral("Navigate RadioPage"), QStringLiteral("ClosePane")};
        // This row and the next use an overlay pane, so that a ClosePane sent without a navigation
        // would show up as well.
        QTest::newRow("a name that is not registered does nothing")
            << QStringLiteral("SettingsPage") << true << QStringList{};
        QTest::newRow("names are exact: another case does nothing")
            << QStringLiteral("radiopage") << true << QStringList{};
    }

    void navigateTo()
    {
        QFETCH(QString, pageName);
        QFETCH(bool, overlay);
        QFETCH(QStringList, calls);
        // Declared before the navigator and so destroyed after it; the navigator never outlives
        // the frame it was activated with.
        ScriptedFrameHost frame;
        frame.paneOverlay = overlay;
        FrameNavigatorViewModel navigator;
        navigator.ActivateModule(frame);
        navigator.NavigateTo(pageName, QVariant(42));
        QCOMPARE(frame.calls, calls);
        // The value 42 has to reach the frame unchanged and exactly once, also in the row where
        // ClosePane follows. Rows that expect no call have no parameter to compare.
        if (!calls.isEmpty())
            QCOMPARE(frame.parameters, QList<QVariant>{QVariant(42)});
    }

    void withoutAFrameNothingHappens()
    {
        // A navigation asked for before activation is dropped, not kept: the frame that arrives
        // afterwards logs no call.
        FrameNavigatorViewModel navigator;
        navigator.NavigateTo(QStringLiteral("DashboardPage"), QVariant());
        ScriptedFrameHost frame;
        navigator.ActivateModule(frame);
        QVERIFY(frame.calls.isEmpty());
    }

    // Before the first activation every page view model is none.
    void moduleStartsEmpty()
    {
        const CorvaneViewModel vm;
        const NavigationControllerModule& module = *vm.NavigationController();
        // The getters do not make objects on demand, so code that reads them before the first
        // activation must expect null.
        QVERIFY(!module.DashboardNavigation() && !module.RadioNavigation() && !module.PodcastNavigation());
        QVERIFY(!module.EpisodeNavigation() && !module.RecordNavigation() && !module.PageNavigation());
        QVERIFY(!module.StatusUpdater() && !module.TilesViewModel() && !module.PlaybackUnits());
    }

    // The eight are made in order, each offered with its notice (the tiles without one).
    void activationMakesTheEightInOrder()
    {
        CorvaneViewModel vm;
        auto& module = *vm.NavigationController();
        // The test keeps its own shared pointer, so it can read the log after handing the factory
        // to the module.
        const auto views = std::make_shared<RecordingNavigationViewModels>();
        module.SetViewModelFactory(views);
        QObject context;
        // Connected before the activation, because the notices are emitted while ActivateModule
        // runs.
        const QStringList* notices = recordNotices(module, &context);
        module.ActivateModule(vm);
        // Seven entries for eight objects: the page navigation is not made by the factory and
        // leaves no trace in this log. The notices below are seven as well, with the page
        // navigation between record and status but without the tiles.
        QCOMPARE(*views->log,
                 (QStringList{"dashboard#1 created", "radio#1 created", "podcast#1 created", "episode#1 created",
                              "record#1 created", "status#1 created", "tiles#1 created"}));
        QCOMPARE(*notices,
                 (QStringList{"DashboardNavigation", "RadioNavigation", "PodcastNavigation", "EpisodeNavigation",
                              "RecordNavigation", "PageNavigation", "StatusUpdater"}));
        QCOMPARE(nameOf(module.DashboardNavigation()), QStringLiteral("dashboard#1"));
        QCOMPARE(nameOf(module.RadioNavigation()), QStringLiteral("radio#1"));
        QCOMPARE(nameOf(module.PodcastNavigation()), QStringLiteral("podcast#1"));
        QCOMPARE(nameOf(module.EpisodeNavigation()), QStringLiteral("episode#1"));
        QCOMPARE(nameOf(module.RecordNavigation()), QStringLiteral("record#1"));
        QCOMPARE(nameOf(module.StatusUpdater()), QStringLiteral("status#1"));
        QCOMPARE(nameOf(module.TilesViewModel()), QStringLiteral("tiles#1"));
        QVERIFY(module.PageNavigation());
        // Reads the same object by property name through the meta-object system, so the property
        // and the getter must agree.
        QCOMPARE(module.property("pageNavigation").value<ViewModel::PageNavigationViewModel*>(),
                 module.PageNavigation());
    }

    // A later activation offers a new set; each old object is deactivated before the new one
    // is offered, and is still there (deactivated) while the notice is handled.
    void replacedObjectsAreDeactivatedFirst()
    {
        CorvaneViewModel vm;
        auto& module = *vm.NavigationController();
        const auto views = std::make_shared<RecordingNavigationViewModels>();
        module.SetViewModelFactory(views);
        module.ActivateModule(vm);
        // A QPointer turns null when its object is destroyed, which lets the test tell
        // "deactivated but alive" at the notice from "gone" after the activation.
        const QPointer<ViewModel::PageNavigationViewModel> firstPageNavigation = module.PageNavigation();
        bool oldWasDeactivatedAtTheNotice = false;
        QObject context;
        // The slot runs inside ActivateModule, since sender and context live in the same thread,
        // so capturing the locals by reference is fine.
        connect(&module, &NavigationControllerModule::pageNavigationChanged, &context,
                [&] { oldWasDeactivatedAtTheNotice = firstPageNavigation && firstPageNavigation->IsDeactivated(); });
        // Drops the entries of the first activation, so the comparison below sees the second one
        // alone.
        views->log->clear();
        module.ActivateModule(vm);
        QVERIFY(oldWasDeactivatedAtTheNotice);
        // The old object is gone as soon as ActivateModule returns; no event loop has run in
        // between.
        QVERIFY(!firstPageNavigation);
        QVERIFY(!module.PageNavigation()->IsDeactivated());
        // In each pair the new object is created before the old one is deactivated. A constructor
        // that throws therefore leaves the old object in place, which
        // failingConstructorKeepsTheLaterOldOnes depends on.
        QCOMPARE(*views->log,
                 (QStringList{"dashboard#2 created", "dashboard#1 deactivate", "radio#2 created", "radio#1 deactivate",
                              "podcast#2 created", "podcast#1 deactivate", "episode#2 created", "episode#1 deactivate",
                              "record#2 created", "record#1 deactivate", "status#2 created", "status#1 deactivate",
                              "tiles#2 created", "tiles#1 deactivate"}));
        QCOMPARE(nameOf(module.StatusUpdater()), QStringLiteral("status#2"));
    }

    // Without the app's factory only the page navigation is made.
    void withoutAFactoryOnlyThePageNavigation()
    {
        CorvaneViewModel vm;
        auto& module = *vm.NavigationController();
        module.ActivateModule(vm);
        // The module makes this one itself. A missing factory is no error; the properties it would
        // have filled stay null.
        QVERIFY(module.PageNavigation());
        QVERIFY(!module.DashboardNavigation() && !module.RadioNavigation() && !module.StatusUpdater());
    }

    // A failing constructor ends the activation: the properties before it keep their new
    // objects, the later ones their old ones.
    void failingConstructorKeepsTheLaterOldOnes()
    {
        CorvaneViewModel vm;
        auto& module = *vm.NavigationController();
        // The number is the first activation that fails, so the one below still makes a full set
        // tagged #1.
        const auto views = std::make_shared<FailingEpisodeFactory>(2);
        module.SetViewModelFactory(views);
        module.ActivateModule(vm);
        const auto* const firstPageNavigation = module.PageNavigation();
        // The exception has to leave ActivateModule; the module must not swallow it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, module.ActivateModule(vm));
        // Dashboard and podcast come before the episode in the order and are from activation 2.
        // The episode, where it threw, and the record, page navigation and status after it are
        // still from activation 1.
        QCOMPARE(nameOf(module.DashboardNavigation()), QStringLiteral("dashboard#2"));
        QCOMPARE(nameOf(module.PodcastNavigation()), QStringLiteral("podcast#2"));
        QCOMPARE(nameOf(module.EpisodeNavigation()), QStringLiteral("episode#1"));
        QCOMPARE(nameOf(module.RecordNavigation()), QStringLiteral("record#1"));
        QCOMPARE(module.PageNavigation(), firstPageNavigation);
        QCOMPARE(nameOf(module.StatusUpdater()), QStringLiteral("status#1"));
    }
};

// The include below brings in the moc output, which a Q_OBJECT class defined in a .cpp file needs
// to link.
CORVANE_TEST_MAIN(TestFrameNavigatorViewModel)
#include "tst_FrameNavigatorViewModel.moc"
