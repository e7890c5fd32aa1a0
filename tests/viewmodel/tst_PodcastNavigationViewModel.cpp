/*
 * Runs the podcast page's navigation against prepared server answers and compares the exact
 * request targets, the page state left behind and the calls recorded on neighbouring view models.
 * A typical test registers an answer, awaits one operation and then checks these results. init()
 * puts the real podcast view model in place before each test and each table row, and podcast() and
 * state() reach it through the rig. The requests pile up within a test, so a test that looks at a
 * later operation clears the earlier ones first.
 */
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/PodcastNavigationViewModel.h"
#include "viewmodel/SearchQueryEncoder.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Corvane;
using Common::ActivePageName;
using ViewModel::PodcastNavigationViewModel;

// The initialiser runs before main(), so the temporary home is in place before the test class or
// any setting is used.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// This prefix starts every expected request target. The two paths below spell it out again, so the
// three have to be changed together.
const QByteArray kSession = "/3.0/sid-7";
const QString kHomePath = QStringLiteral("/3.0/sid-7/broadcast/podcast/browse/HomeView/");
const QString kSearchPath = QStringLiteral("/3.0/sid-7/broadcast/podcast/browse/HomeView/SearchView/");

// A podcast list answer: "P:name" a podcast, "L:name" a label, a trailing "-" for no link.
QByteArray podcastList(const QStringList& entries, const QString& basePath = QStringLiteral("/broadcast/podcast/c/"))
{
    // TYPES maps type names to numbers, and each object then names its type by number: 1 is the
    // list itself, 2 a podcast and 3 a label. The title "From the server" is there to show whether
    // the page keeps it or replaces it.
    QByteArray body = R"({"TYPES":{"jData.broadcast.podcast.BrowseListView":1,)"
                      R"("jData.broadcast.podcast.PodcastListItem":2,"jData.broadcast.Label":3},"TYPE":1,)"
                      R"("title":"From the server","isBackEnabled":true,"basePath":)"
        + Tests::jsonText(basePath) + R"(,"data":[)";
    // Traced for "P:dead-" in second place: the dash marks it as unlinked and is cut off, "P:"
    // makes it type 2, the text becomes "dead" and the itemID is 2. The navigationURL is left out,
    // while podcastUID is still "dead".
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString entry = entries[i];
        const bool linked = !entry.endsWith(u'-');
        if (!linked)
            entry.chop(1);
        const bool podcast = entry.startsWith(QLatin1String("P:"));
        // Drops the two-character prefix, so each entry needs one. Whatever does not start with
        // "P:" is written as a label.
        const QString name = entry.mid(2);
        body += QByteArray(i ? "," : "") + R"({"TYPE":)" + (podcast ? "2" : "3") + R"(,"itemID":)"
            + QByteArray::number(i + 1) + R"(,"text":)" + Tests::jsonText(name);
        // The link is relative, for example "one/", so the page has to resolve it below a base
        // path.
        if (linked)
            body += R"(,"navigationURL":)" + Tests::jsonText(name + u'/');
        if (podcast)
            body += R"(,"podcast":{"podcastUID":)" + Tests::jsonText(name) + "}";
        body += "}";
    }
    // Closes the data array and the outer object, both opened in the text above the loop.
    return body + "]}";
}

// Without data the answer still carries the type of a podcast view, which gives the refresh test a
// view that can be recognised but has nothing in it.
QByteArray podcastView(bool withData)
{
    QByteArray body = R"({"TYPES":{"jData.broadcast.podcast.SinglePodcastView":1},"TYPE":1,"isBackEnabled":true)";
    if (withData)
        body += R"(,"data":{"podcast":{"podcastUID":"pc-9"}})";
    return body + "}";
}

// Builds each level down to the episode, so the view counts as having data. Only the UID is filled
// in, since that is what the header unit's recorded call shows.
std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> episodeView(const QString& uid)
{
    auto view = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
    view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
    view->data->episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
    view->data->episode->episodeUID = uid;
    return view;
}

} // namespace

class TestPodcastNavigationViewModel : public Tests::BrowseFixture {
    Q_OBJECT

    PodcastNavigationViewModel& podcast() const
    {
        // The cast is unchecked. It holds because init() installs a page made by makePodcast
        // before a test can get here.
        return static_cast<PodcastNavigationViewModel&>(*m_rig->vm->NavigationController()->PodcastNavigation());
    }
    // Looks the state up again on each call, so a test always sees the state of the current page.
    ViewModel::PageStateModel& state() const { return *podcast().BroadcastPageState(); }

    // The query is appended directly, so the path has to end in "?" or, if it already has a query,
    // in "&". The tile part brings its own leading "&" or is empty. Targets are compared byte for
    // byte, so the order of the parameters matters.
    static QByteArray browseTarget(const QByteArray& path, const QByteArray& tiles)
    {
        return kSession + path
            + "mediaType=&country=DE&latitude=52.52&longitude=13.40&primaryLanguage=&includeSublists=false"
              "&resource=podcast"
            + tiles;
    }

private Q_SLOTS:
    // If the catalogue does not start, this check fails and Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(startCatalogue()); }

    void init()
    {
        prepareCase();
        // These settings are static and outlive a single test, so they are set again each time.
        Common::ApplicationSettings::SetIsPodcastSecondaryLanguageInUse(QStringLiteral("0"));
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        useRealPage<PodcastNavigationViewModel>(
            QStringLiteral("podcastPage"), &Tests::RecordingNavigationViewModels::makePodcast, ActivePageName::PODCAST);
    }

    void cleanup() { endCase(); }

    // The second column is the end of the expected target. In the List layout it is empty, so the
    // target stops after "resource=podcast".
    void homeLoad_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QByteArray>("tiles");
        QTest::newRow("tiles send the column count")
            << "SpacedTiles" << QByteArray("&tilemode=normal&tilecountdivider=6&landscape=true");
        QTest::newRow("List sends -1: no tile part") << "List" << QByteArray();
    }

    // The home view keeps every item, is titled "Podcasts", falls back to the breadcrumb
    // "Podcast" and applies no statuses; isLoaded is set once it has finished.
    void homeLoad()
    {
        QFETCH(QString, layout);
        QFETCH(QByteArray, tiles);
        // The layout has to be chosen before the load, which decides from it whether the tile part
        // is sent.
        Common::ApplicationSettings::SetLayoutStyle(layout);
        m_server.answer(kHomePath, Tests::jsonAnswer(podcastList({"L:News", "P:one", "P:two", "L:dead-"})));
        QVERIFY(!podcast().IsLoaded());
        Tests::awaitTask(podcast().LoadPodcastPage());
        QVERIFY(podcast().IsLoaded());
        QCOMPARE(targets(), QList<QByteArray>{browseTarget("/broadcast/podcast/browse/HomeView/?", tiles)});
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), (QStringList{"News", "one", "two", "dead"}));
        // The answer's own title is "From the server", so this shows that the page replaces it.
        QCOMPARE(state().InternalListViewData()->title, QStringLiteral("Podcasts"));
        // The base path is taken over from the answer, and later relative links are resolved below
        // it.
        QCOMPARE(state().BasePodcastPath(), QStringLiteral("/broadcast/podcast/c/"));
        QCOMPARE(state().LatestBroadcastBreadcrumb()->text, QStringLiteral("Podcast"));
        QVERIFY(m_rig->calls().isEmpty());
        // The grouped source is looked at only for the tile layout. The four entries form three
        // groups, and both podcasts share the one at index 1. Source() is followed without a
        // check, so it has to be set by then.
        if (layout != QLatin1String("List")) {
            const auto& groups = *state().ServerItemsCollectionViewSource()->Source();
            QCOMPARE(groups.size(), 3);
            QCOMPARE(groups[1]->Items.size(), 2);
        }
    }

    void differences_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("a search keeps items without a link and applies no statuses")
            << "search" << QStringList{"one", "dead"} << QStringList{};
        QTest::newRow("an item tap keeps items without a link and applies no statuses")
            << "tap" << QStringList{"one", "dead"} << QStringList{};
        // Of the three operations only the refresh filters: "one" stays and the unlinked "dead"
        // goes. It is also the only one that leaves a recorded call.
        QTest::newRow("a refresh drops items without a link and applies the statuses")
            << "refresh" << QStringList{"one"} << QStringList{"status#1 UpdatePageContentFromHistoryList 4"};
    }

    // Each list that is built is titled "Podcasts".
    void differences()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, calls);
        const auto route = Tests::jsonAnswer(podcastList({"P:one", "P:dead-"}));
        // All three operations get the same answer whatever path they ask for, so any difference
        // in the result comes from the view model.
        m_server.setFallback(route);
        if (operation == QLatin1String("search")) {
            // The search text is passed in percent-encoded form, here "%6F" for "o".
            const auto result = Tests::awaitTask(podcast().SearchOnPodcastPage(QStringLiteral("%6F")));
            QVERIFY(result);
            QCOMPARE(result->pageKind, QStringLiteral("Podcast"));
        } else if (operation == QLatin1String("tap")) {
            auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
            item->navigationURL = QStringLiteral("Cat/");
            const auto result = Tests::awaitTask(podcast().PodcastItemNavigation(item, QStringLiteral("podcast")));
            QVERIFY(result);
            QCOMPARE(result->pageKind, QStringLiteral("Podcast"));
        } else {
            Tests::awaitTask(podcast().RefreshPodcastPage());
        }
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), texts);
        QCOMPARE(state().InternalListViewData()->title, QStringLiteral("Podcasts"));
        // The whole call log is compared, so an extra call fails the test just as a missing one
        // does.
        QCOMPARE(m_rig->calls(), calls);
    }

    void itemLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("wirePath");
        QTest::addColumn<QString>("linkAfter");
        // The slash is also written back into the item, so its link changes. As the link already
        // has a query, the remaining parameters follow after "&" and not after "?".
        QTest::newRow("a core-path link without a slash gets one, in the item too")
            << "broadcast/podcast/browse/HomeView/Top/?query=x"
            << QByteArray("/broadcast/podcast/browse/HomeView/Top/?query=x&")
            << "/broadcast/podcast/browse/HomeView/Top/?query=x";
        QTest::newRow("a core-path link is requested as it is, its own query kept")
            << "/x/broadcast/podcast/browse/HomeView/Top/?page=2"
            << QByteArray("/x/broadcast/podcast/browse/HomeView/Top/?page=2/?")
            << "/x/broadcast/podcast/browse/HomeView/Top/?page=2";
        // "Cat/" is placed below "/broadcast/podcast/c/", and the query is encoded as UTF-8: "Ö"
        // becomes %C3%96 and the space %20. The item keeps its readable link.
        QTest::newRow("another link resolves below the base path with its search query")
            << "Cat/?query=Ö3 live" << QByteArray("/broadcast/podcast/c/Cat/?query=%C3%963%20live&")
            << "Cat/?query=Ö3 live";
    }

    void itemLinks()
    {
        QFETCH(QString, link);
        QFETCH(QByteArray, wirePath);
        QFETCH(QString, linkAfter);
        // Setting the base path directly avoids a page load, so the tap is the only request in the
        // list.
        state().SetBasePodcastPath(QStringLiteral("/broadcast/podcast/c/"));
        auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
        item->navigationURL = link;
        Tests::awaitTask(podcast().PodcastItemNavigation(item, QStringLiteral("podcast")));
        QCOMPARE(targets(),
                 QList<QByteArray>{browseTarget(wirePath, "&tilemode=normal&tilecountdivider=6&landscape=true")});
        QCOMPARE(item->navigationURL, linkAfter);
    }

    void podcastTap_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("from the podcast page") << "podcast";
        QTest::newRow("from another place the buttons are set too") << "radio";
    }

    // A podcast opens the episode page with the podcast in its state; the buttons follow.
    void podcastTap()
    {
        QFETCH(QString, resource);
        // Both buttons start switched off, so an enabled back button afterwards can only come from
        // the answer's isBackEnabled.
        m_rig->pageNavigation().SetNavigationButtonsState(false, false);
        m_server.setFallback(Tests::jsonAnswer(podcastView(true)));
        auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
        item->navigationURL = QStringLiteral("pc-9/");
        const auto result = Tests::awaitTask(podcast().PodcastItemNavigation(item, resource));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Episode"));
        // The podcast is stored in the episode page's state and not in that of the podcast page
        // that handled the tap.
        QCOMPARE(m_rig->episode().pageState.SinglePodcastData()->data->podcast->podcastUID, QStringLiteral("pc-9"));
        QVERIFY(m_rig->pageNavigation().IsBackButtonEnabled());
    }

    // A list answered to a tap from elsewhere leaves the buttons alone.
    void listTapFromElsewhereKeepsButtons()
    {
        // The list answer also says isBackEnabled, yet the button stays off because the tap came
        // from "radio". The podcast tap above differs: there the buttons are set for both origins.
        m_rig->pageNavigation().SetNavigationButtonsState(false, false);
        m_server.setFallback(Tests::jsonAnswer(podcastList({"P:one"})));
        auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
        item->navigationURL = QStringLiteral("Cat/");
        QVERIFY(Tests::awaitTask(podcast().PodcastItemNavigation(item, QStringLiteral("radio"))));
        QVERIFY(!m_rig->pageNavigation().IsBackButtonEnabled());
    }

    void refreshWithPodcast_data()
    {
        QTest::addColumn<bool>("podcastData");
        QTest::addColumn<bool>("episodeData");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("logged");
        // The order is part of the check: the episode page loads first, then the unit gets the
        // episode, and the statuses come last.
        QTest::newRow("the episode page loads, then its episode goes into the header unit")
            << true << true
            << QStringList{"episode#1 LoadEpisodePage", "SetUnitData 1 episode ep-1",
                           "status#1 UpdatePageContentFromHistoryList 4"}
            << QString();
        QTest::newRow("a podcast view without its data is skipped and logged")
            << false << true << QStringList{} << "Podcast view without its data skipped";
        // The missing episode also ends the refresh early: after the page load neither the unit
        // nor the status call follows.
        QTest::newRow("an episode view without its data never reaches the unit")
            << true << false << QStringList{"episode#1 LoadEpisodePage"} << "Episode view without its data skipped";
    }

    void refreshWithPodcast()
    {
        QFETCH(bool, podcastData);
        QFETCH(bool, episodeData);
        QFETCH(QStringList, calls);
        QFETCH(QString, logged);
        // The capture has to exist before the refresh, or the message would be logged unseen.
        Tests::DiagnosticCapture capture;
        // The episode is put into the state beforehand, so the refresh finds it there once
        // LoadEpisodePage has been called.
        if (episodeData)
            m_rig->episode().pageState.SetSingleEpisodeData(episodeView(QStringLiteral("ep-1")));
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/podcast/browse/refresh"),
                        Tests::jsonAnswer(podcastView(podcastData)));
        Tests::awaitTask(podcast().RefreshPodcastPage());
        QCOMPARE(m_rig->calls(), calls);
        // The row that expects no message leaves the log unchecked.
        if (!logged.isEmpty())
            QVERIFY(capture.shortTexts().contains(logged));
    }

    // Nothing before a load has finished; then the home view without a leading slash, then
    // the last item navigation's path, each with the given divider.
    void sizeReloading()
    {
        Tests::awaitTask(podcast().PodcastSizeReloading(4));
        QVERIFY(targets().isEmpty());
        m_server.setFallback(Tests::jsonAnswer(podcastList({"P:one"})));
        Tests::awaitTask(podcast().LoadPodcastPage());
        // Forgets the request made by the load, so the next comparison sees the reload alone.
        m_server.clearRequests();
        m_rig->pageNavigation().SetNavigationButtonsState(false, false);
        Tests::awaitTask(podcast().PodcastSizeReloading(4));
        // The remembered path has no leading slash, while the request below has one, so the slash
        // is added on the way to the server.
        QCOMPARE(podcast().LatestPath(), QStringLiteral("broadcast/podcast/browse/HomeView/"));
        QCOMPARE(targets(),
                 QList<QByteArray>{browseTarget("/broadcast/podcast/browse/HomeView/?",
                                                "&tilemode=normal&tilecountdivider=4&landscape=true")});
        // The answer would allow going back, but a reload for a new size must not touch the
        // buttons.
        QVERIFY(!m_rig->pageNavigation().IsBackButtonEnabled());
        auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
        item->navigationURL = QStringLiteral("Cat/");
        Tests::awaitTask(podcast().PodcastItemNavigation(item, QStringLiteral("podcast")));
        m_server.clearRequests();
        Tests::awaitTask(podcast().PodcastSizeReloading(2));
        // "Cat/" resolves below the base path that the home answer left in the state. The divider
        // is the 2 given to this call, not the 6 that the tap itself uses.
        QCOMPARE(targets(),
                 QList<QByteArray>{
                     browseTarget("/broadcast/podcast/c/Cat/?", "&tilemode=normal&tilecountdivider=2&landscape=true")});
    }

    // A search asks for 7 in the tile layout, where a page load sends 6. In the List layout the
    // search divider is 0, and a load leaves the tile part out of its request.
    void dividers()
    {
        QCOMPARE(podcast().SearchTileCountDivider(), 7);
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        QCOMPARE(podcast().SearchTileCountDivider(), 0);
        Tests::awaitTask(podcast().LoadPodcastPage());
        QCOMPARE(targets(), QList<QByteArray>{browseTarget("/broadcast/podcast/browse/HomeView/?", QByteArray())});
    }

    void itemFromUid()
    {
        // An empty UID gives no item and must not cost a request.
        QVERIFY(!Tests::awaitTask(podcast().GetPodcastItemFromUid(QString(), QStringLiteral("podcast"))));
        QVERIFY(targets().isEmpty());
        // No answer is registered for this request, so only what was sent is checked and not the
        // result.
        Tests::awaitTask(podcast().GetPodcastItemFromUid(QStringLiteral("pc-9"), QStringLiteral("podcast")));
        QCOMPARE(targets().size(), 1);
        QVERIFY(targets().at(0).contains("pc-9"));
    }

    // Typing shows what was typed last, here with the older answer arriving last.
    void latestSearchWins()
    {
        auto older = Tests::jsonAnswer(podcastList({"P:abc"}));
        // Holds the first answer back for 400 ms, so the second search is answered while the first
        // is still waiting.
        older.delayMs = 400;
        const auto encoded = [](const char* text) {
            return ViewModel::SearchQueryEncoder::Encode(QString::fromLatin1(text));
        };
        // The closing "&" marks the end of the value, which keeps the text for "abc" from being
        // the beginning of the one for "abcd".
        m_server.answerForQuery(kSearchPath, "query=" + encoded("abc").toLatin1() + '&', older);
        m_server.answerForQuery(kSearchPath, "query=" + encoded("abcd").toLatin1() + '&',
                                Tests::jsonAnswer(podcastList({"P:abcd"})));
        // Both searches are created before either is awaited, otherwise the first would be
        // finished before the second began.
        auto first = podcast().SearchOnPodcastPage(encoded("abc"));
        auto second = podcast().SearchOnPodcastPage(encoded("abcd"));
        QVERIFY(Tests::awaitTask(std::move(second)));
        // The overtaken search ends without a result, so its late answer cannot replace the newer
        // list.
        QVERIFY(!Tests::awaitTask(std::move(first)));
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), QStringList{"abcd"});
    }

    void modelsStayConsistent()
    {
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        // The testers are attached before the first load, so they watch the models being filled,
        // reloaded and emptied.
        QAbstractItemModelTester groups(state().ServerItemsCollectionViewSource(), mode);
        QAbstractItemModelTester list(state().ListItems(), mode);
        m_server.setFallback(Tests::jsonAnswer(podcastList({"L:News", "P:one", "P:two"})));
        Tests::awaitTask(podcast().LoadPodcastPage());
        // The sub-model for group 1 exists only once the load has built the groups, so its tester
        // comes later than the others.
        QAbstractItemModelTester items(state().ServerItemsCollectionViewSource()->ItemsOf(1), mode);
        QCOMPARE(state().ServerItemsCollectionViewSource()->ItemsOf(1)->rowCount(), 2);
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        Tests::awaitTask(podcast().RefreshPodcastPage());
        // All three entries have links, so the refresh drops none of them.
        QCOMPARE(state().ListItems()->rowCount(), 3);
        podcast().ReactivateTemplateSelectors();
        // Taking the source away has to empty the list model as well, with the testers still
        // watching.
        podcast().NullableSource();
        QCOMPARE(state().ListItems()->rowCount(), 0);
    }
};

CORVANE_TEST_MAIN(TestPodcastNavigationViewModel)
#include "tst_PodcastNavigationViewModel.moc"
