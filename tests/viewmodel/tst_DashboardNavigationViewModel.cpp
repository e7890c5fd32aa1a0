/*
 * Checks how the dashboard page's view model turns a catalogue answer into grouped tiles, builds
 * its local group, and reacts to taps. Each case runs the dashboard's own code against a fake HTTP
 * server, while the radio and podcast pages next to it are recorders that return preset results.
 * Data goes from a fixture or inline JSON through LoadDashboardPage() into the page state, which
 * the cases read back as short strings. The rig and the server come from the fixture class and are
 * set up before each case, so the request log and the call log belong to that case.
 */
#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/DashboardNavigationViewModel.h"
#include "viewmodel/PageNavigationViewModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Corvane;
using Common::ActivePageName;
using Tests::FakeCatalogueServer;
using ViewModel::DashboardNavigationViewModel;

// Initialised at namespace scope, so useTemporaryHome() runs ahead of main() and before a case
// reads or writes any settings.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Serves both as the key under which answers are registered and as the path the request must have,
// so the two cannot drift apart.
const QString kStartPath = QStringLiteral("/3.0/sid-7/dashboard/start");

using Item = DashboardNavigationViewModel::Item;

// Builds a tile of a concrete type but returns it as the general Item, so the view model has to
// find out the type itself. Without arguments text and link stay empty, and the type alone decides
// the outcome.
template <typename Kind> Item tile(const QString& text = QString(), const QString& url = QString())
{
    auto item = std::make_shared<Kind>();
    item->text = text;
    item->navigationURL = url;
    return item;
}

// "title[items]" per group.
QStringList describe(const ViewModel::GroupsModel& groups)
{
    QStringList seen;
    // A model without a source and one whose source has no groups both give an empty list; a case
    // that must tell them apart asks HasSource().
    if (!groups.Source())
        return seen;
    for (const auto& group : *groups.Source()) {
        QStringList items;
        for (const auto& item : group->Items)
            items << item->text;
        // A group "Stations" with two tiles becomes "Stations[Alpha FM,Beta FM]"; a group without
        // tiles keeps its brackets, as in "Nothing here[]".
        seen << group->Title + u'[' + items.join(u',') + u']';
    }
    return seen;
}

} // namespace

class TestDashboardNavigationViewModel : public Tests::BrowseFixture {
    Q_OBJECT

    DashboardNavigationViewModel& dashboard() const
    {
        // The cast is unchecked: it relies on init() having installed a
        // DashboardNavigationViewModel through useRealPage().
        return static_cast<DashboardNavigationViewModel&>(*m_rig->vm->NavigationController()->DashboardNavigation());
    }
    ViewModel::PageStateModel& state() const { return *dashboard().BroadcastPageState(); }

private Q_SLOTS:
    // Qt Test runs this once, and a failure here skips all the cases, which could not work without
    // the server.
    void initTestCase() { QVERIFY(startCatalogue()); }

    // Runs before every test function and every data row. Device family, sign-in and working mode
    // are global settings that cases change, so they are put back to known values here.
    void init()
    {
        prepareCase();
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        Common::LocalSettings::SetIsSignedin(false);
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::ONLINE;
        useRealPage<DashboardNavigationViewModel>(QStringLiteral("dashboardPage"),
                                                  &Tests::RecordingNavigationViewModels::makeDashboard,
                                                  ActivePageName::DASHBOARD);
        // Both results carry a null answer and a page kind starting with "from"; taps() uses that
        // prefix to tell a result handed on by a neighbour from one the dashboard made itself.
        m_rig->radio().navigationResult = ViewModel::NavigationTuple{m_rig->vm.get(), nullptr, "from radio"};
        m_rig->podcast().navigationResult = ViewModel::NavigationTuple{m_rig->vm.get(), nullptr, "from podcast"};
    }

    void cleanup() { endCase(); }

    // The server's groups in order, an empty one kept, a stray item hidden; the local group;
    // the column count even in the "List" layout; both buttons off.
    void load()
    {
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        // Both buttons start enabled, so finding them disabled afterwards proves that the load did
        // it.
        m_rig->pageNavigation().SetNavigationButtonsState(true, true);
        m_server.answerWithFixture(kStartPath, QStringLiteral("browse-dashboard-groups.json"));
        // The tester has to exist before the load, because it checks the model's change signals as
        // they are sent and reports an inconsistency as a test failure.
        const QAbstractItemModelTester groups(state().ServerItemsCollectionViewSource(),
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        Tests::awaitTask(dashboard().LoadDashboardPage());
        QCOMPARE(m_server.requests().size(), 1);
        const auto& request = m_server.requests().at(0);
        QCOMPARE(request.path, kStartPath.toUtf8());
        QVERIFY(request.request.target.contains("&tilecountdivider=6&"));
        QVERIFY(request.request.target.contains("resource=dashboard"));
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()),
                 (QStringList{"Pinned[Radio,A podcast]", "Nothing here[]", "Stations[Alpha FM,Beta FM]"}));
        // The groups show 2 + 0 + 2 = 4 tiles; the fifth entry is the stray item, which stays in
        // the flat data although no group displays it.
        QCOMPARE(state().InternalListViewData()->Data()->size(), 5);
        QCOMPARE(describe(*state().LocalItemsCollectionViewSource()), (QStringList{"local_1[Recordings,Sign in]"}));
        QVERIFY(!m_rig->pageNavigation().IsBackButtonEnabled());
        QVERIFY(!m_rig->pageNavigation().IsHomeButtonEnabled());
        QVERIFY(m_rig->calls().isEmpty());
    }

    // An answer that is no dashboard keeps the server groups; the local group and the
    // buttons are still set; a refresh applies the statuses after the load.
    void otherAnswerAndRefresh()
    {
        // This first load supplies the three groups that the "{}" answer below must leave in
        // place.
        m_server.answerWithFixture(kStartPath, QStringLiteral("browse-dashboard-groups.json"));
        Tests::awaitTask(dashboard().LoadDashboardPage());
        m_server.answer(kStartPath, Tests::jsonAnswer("{}"));
        m_rig->pageNavigation().SetNavigationButtonsState(true, true);
        // Going offline between the loads changes the expected local group from two tiles to one,
        // so the check below shows that it was rebuilt and not just kept.
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        Tests::awaitTask(dashboard().RefreshDashboardPage());
        QCOMPARE(state().ServerItemsCollectionViewSource()->rowCount(), 3);
        QCOMPARE(describe(*state().LocalItemsCollectionViewSource()), (QStringList{"local_1[Recordings]"}));
        QVERIFY(!m_rig->pageNavigation().IsHomeButtonEnabled());
        // The log holds one entry although two loads ran: the plain load leaves the statuses
        // alone, and the refresh applies them once.
        QCOMPARE(m_rig->calls(), QStringList{"status#1 UpdatePageContentFromHistoryList 2"});
        // Clearing drops the sources of both group models but must keep the page state object
        // itself, which the last comparison checks by address.
        dashboard().NullableSource();
        QVERIFY(!state().ServerItemsCollectionViewSource()->HasSource());
        QVERIFY(!state().LocalItemsCollectionViewSource()->HasSource());
        QCOMPARE(dashboard().BroadcastPageState(), &state());
    }

    void localGroup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("colours");
        const int online = int(Common::AppWorkingMode::ONLINE);
        // The user counts as signed in here, yet no second tile is expected: the working mode
        // outweighs the sign-in state.
        QTest::newRow("offline: the recordings tile alone")
            << int(Common::AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS) << true << QStringList{"Recordings"}
            << QStringList{"#FF396E00"};
        QTest::newRow("online, not signed in: the sign-in text and the login colour")
            << online << false << QStringList{"Recordings", "Sign in"}
            << QStringList{"#FF396E00", "Color_NavigationMenu_login_Background"};
        // "mira" has to match the user name that localGroup() stores before it builds the tiles.
        QTest::newRow("online, signed in: the user's name and the generic colour")
            << online << true << QStringList{"Recordings", "mira"}
            << QStringList{"#FF396E00", "Color_NavigationMenu_generic_item_Background"};
    }

    void localGroup()
    {
        QFETCH(int, mode);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, colours);
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode(mode);
        Common::LocalSettings::SetIsSignedin(signedIn);
        Common::LocalSettings::SetUserName(QStringLiteral("mira"));
        // The resolver returns the key it is given, so a colour looked up by key shows up under
        // the key's name and the rows can compare it without a real palette.
        dashboard().SetResourceColours([](const QString& key) { return key; });
        const auto groups = dashboard().GenerateLocalItems();
        // A failing QCOMPARE returns from the function, so groups[0] is not read when the result
        // is empty.
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups[0]->Title, QStringLiteral("local_1"));
        QVERIFY(!groups[0]->HeaderItem);
        QStringList seenTexts;
        QStringList seenColours;
        for (const auto& item : groups[0]->Items) {
            const auto& label = static_cast<const Types::Base::BroadcastLabelItem&>(*item);
            seenTexts << label.text;
            seenColours << label.color;
            QCOMPARE(label.isFavorite, -1);
        }
        QCOMPARE(seenTexts, texts);
        QCOMPARE(seenColours, colours);
        // The recordings tile comes first in every row, so its fixed fields are checked in all
        // modes.
        const auto& recordings = static_cast<const Types::Base::BroadcastLabelItem&>(*groups[0]->Items[0]);
        QCOMPARE(recordings.navigationURL, QStringLiteral("local_recordings"));
        QCOMPARE(recordings.customStyle, QStringLiteral("recordinghome"));
        QCOMPARE(recordings.logo, QStringLiteral("ms-appx:///Images/recorded_music.png"));
    }

    // The result column uses the notation built in taps(): "none" for no navigation, "<page>
    // without answer" for a page opened directly, and "from ..." for a result passed on by a
    // neighbour.
    void taps_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        const QStringList radio{"radio#1 ItemNavigation radio"};
        const QStringList podcast{"podcast#1 ItemNavigation podcast"};
        using Types::Base::BroadcastLabelItem;
        QTest::newRow("no item: none") << Item{} << "none" << none;
        QTest::newRow("a station goes through the radio navigation")
            << tile<Types::Radio::BroadcastRadioListItem>() << "from radio" << radio;
        // The text is "Radio" here too, but the neighbour is called instead of the page being
        // opened directly, so the type matters before the text does.
        QTest::newRow("a favourite list is a station-like radio navigation, not a label")
            << tile<Types::Base::BroadcastFavListItem>(QStringLiteral("Radio")) << "from radio" << radio;
        // The link names the podcast tree, yet the radio page is expected: an exact label text
        // takes precedence over the link.
        QTest::newRow("the label Radio opens the radio page without a request")
            << tile<BroadcastLabelItem>(QStringLiteral("Radio"), QStringLiteral("broadcast/podcast/x"))
            << "Radio without answer" << none;
        QTest::newRow("the label Podcast opens the podcast page without a request")
            << tile<BroadcastLabelItem>(QStringLiteral("Podcast")) << "Podcast without answer" << none;
        // The text comparison is case-sensitive, so "radio" falls through to the link. The leading
        // slash and the trailing "top" show that the tree's name may stand anywhere in it.
        QTest::newRow("lower-case radio is looked at by its link")
            << tile<BroadcastLabelItem>(QStringLiteral("radio"), QStringLiteral("/broadcast/podcast/top"))
            << "from podcast" << podcast;
        // The podcast part comes first in the link, so the outcome depends on the radio check
        // being made first, not on position.
        QTest::newRow("a link naming both trees goes to the radio")
            << tile<BroadcastLabelItem>(QStringLiteral("Both"), QStringLiteral("broadcast/podcast/broadcast/radio"))
            << "from radio" << radio;
        QTest::newRow("a link is matched case-sensitively")
            << tile<BroadcastLabelItem>(QStringLiteral("Odd"), QStringLiteral("Broadcast/Radio/x")) << "none" << none;
        QTest::newRow("a label naming neither tree: none")
            << tile<BroadcastLabelItem>(QStringLiteral("Other"), QStringLiteral("/elsewhere")) << "none" << none;
        QTest::newRow("an episode opens the podcast page without a request")
            << tile<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>() << "Podcast without answer"
            << none;
        QTest::newRow("a podcast goes through the podcast navigation with podcast")
            << tile<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>() << "from podcast" << podcast;
        QTest::newRow("any other item: none") << tile<Types::Base::BroadcastBaseItem>() << "none" << none;
    }

    void taps()
    {
        QFETCH(Item, item);
        QFETCH(QString, result);
        QFETCH(QStringList, calls);
        const auto navigation = Tests::awaitTask(dashboard().DashboardServerItemNavigation(item));
        QString seen = QStringLiteral("none");
        if (navigation) {
            QCOMPARE(navigation->viewModel, m_rig->vm.get());
            seen = navigation->pageKind + (navigation->answer ? QString() : QStringLiteral(" without answer"));
            // A preset result has a null answer, so the line above gives "from radio without
            // answer"; this brings it back to "from radio".
            if (navigation->pageKind.startsWith(QLatin1String("from")))
                seen = navigation->pageKind;
        }
        QCOMPARE(seen, result);
        // For the "without answer" rows the empty list matters: the page was opened without asking
        // a neighbour.
        QCOMPARE(m_rig->calls(), calls);
        QVERIFY(m_server.requests().isEmpty());
        // The same item handed to the local navigation must lead nowhere, whatever its type, and
        // also when it is null.
        QVERIFY(!Tests::awaitTask(dashboard().DashboardLocalItemNavigation(item)));
    }

    // The answer to an older load that arrives last does not replace the newer one's groups.
    void latestLoadWins()
    {
        auto slow = Tests::jsonAnswer(FakeCatalogueServer::fixture(QStringLiteral("browse-dashboard-groups.json")));
        slow.delayMs = 400;
        m_server.answerForQuery(kStartPath, "tilecountdivider=6", slow);
        auto first = dashboard().LoadDashboardPage();
        // The answers may be swapped only once the server has logged the first request; otherwise
        // the older load could receive the fresh answer and the race would not take place.
        QTRY_COMPARE(m_server.requests().size(), 1);
        m_server.clearAnswers();
        m_server.answer(kStartPath,
                        Tests::jsonAnswer(R"({"TYPES":{"jData.dashboard.StartView":1},"TYPE":1,)"
                                          R"("groups":[{"itemID":1,"name":"Fresh"}],"data":[]})"));
        auto second = dashboard().LoadDashboardPage();
        // The newer load is awaited first, then the delayed one, so the late answer has already
        // been handled when the groups are compared.
        Tests::awaitTask(std::move(second));
        Tests::awaitTask(std::move(first));
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()), QStringList{"Fresh[]"});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// at the end of this same file.
CORVANE_TEST_MAIN(TestDashboardNavigationViewModel)
#include "tst_DashboardNavigationViewModel.moc"
