/*
 * Checks how the episode page's view model loads a podcast's episodes, picks the one that is
 * playing, fetches its detail and steps to the next or previous one. Small builders write the JSON
 * answers by hand, so each case decides which episode ids the server returns. A load runs from the
 * list request through the choice of an index to the detail request, and the cases follow it in
 * the server's request log and in the page state. Cases about later steps call loadList() first,
 * which fills the list and empties the log.
 */
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "viewmodel/EpisodeNavigationViewModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Corvane;
using Common::ControllerType;
using Common::RequestType;
using Common::ShadowPlayerState;
using ViewModel::EpisodeNavigationViewModel;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The session prefix is kept apart because the view model's own paths lack it, as LatestPath()
// shows. kListPath is built from it, so the order of these definitions matters.
const QString kSession = QStringLiteral("/3.0/sid-7");
const QString kListPath = kSession + QStringLiteral("/broadcast/podcast/PodcastEpisodeList");
const QString kOneEpisode = QStringLiteral("/broadcast/podcast/browse/HomeView/PodcastEpisodeList/OneEpisode/");

// Writes a list answer in which TYPES gives each type name a number and TYPE refers to that
// number. The basePath is what relative links are resolved against in latestDetailWins(). No ids
// give an empty "data" array, which is still a valid list.
QByteArray episodeList(const QStringList& uids)
{
    QByteArray body = R"({"TYPES":{"jData.broadcast.podcast.EpisodeListView":1,)"
                      R"("jData.broadcast.podcast.EpisodeDetailListItem":2},"TYPE":1,)"
                      R"("basePath":"/broadcast/podcast/PodcastEpisodeList/","data":[)";
    for (qsizetype i = 0; i < uids.size(); ++i) {
        // The comma goes before each entry but the first, and item ids start at 1: {"e1","e2"}
        // gives itemID 1 with e1 and itemID 2 with e2.
        body += QByteArray(i ? "," : "") + R"({"TYPE":2,"itemID":)" + QByteArray::number(i + 1) + R"(,"text":)"
            + Tests::jsonText(uids[i]) + R"(,"episode":{"episodeUID":)" + Tests::jsonText(uids[i]) + "}}";
    }
    return body + "]}";
}

// Builds a detail answer with nothing but the episode's id in it; the three closing braces end the
// episode, the data and the whole object.
QByteArray episodeAnswer(const QString& uid)
{
    return R"({"TYPES":{"jData.broadcast.podcast.SingleEpisodeView":1},"TYPE":1,)"
           R"("data":{"episode":{"episodeUID":)"
        + Tests::jsonText(uid) + "}}}";
}

// Fills in the whole chain down to the podcast, because the load reads the id from there. An empty
// uid gives a complete view whose podcast has no id.
EpisodeNavigationViewModel::PodcastView podcastView(const QString& uid)
{
    auto view = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>();
    view->data = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastViewData>();
    view->data->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
    view->data->podcast->podcastUID = uid;
    return view;
}

std::shared_ptr<Types::LivingItems::ControllerStatus> status(ControllerType type, ShadowPlayerState state,
                                                             const QString& uid)
{
    auto status = std::make_shared<Types::LivingItems::ControllerStatus>();
    status->setControllerType(type);
    status->setPlayerStateIndex(state);
    status->setControllerId(uid);
    return status;
}

// Any missing link in the chain gives an empty string, so an expected "" means that no episode is
// shown.
QString shownEpisode(const ViewModel::EpisodePageStateModel& state)
{
    const auto& view = state.SingleEpisodeData();
    return view && view->data && view->data->episode ? view->data->episode->episodeUID : QString();
}

using Statuses = QList<std::shared_ptr<Types::LivingItems::ControllerStatus>>;

} // namespace

// The macro specialises a Qt template, so it stands outside the anonymous namespace and ahead of
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Statuses)

class TestEpisodeNavigationViewModel : public Tests::BrowseFixture {
    Q_OBJECT

    EpisodeNavigationViewModel& episodes() const
    {
        // This unchecked cast depends on init() having installed the EpisodeNavigationViewModel
        // for the case.
        return static_cast<EpisodeNavigationViewModel&>(*m_rig->vm->NavigationController()->EpisodeNavigation());
    }
    ViewModel::EpisodePageStateModel& state() const { return *episodes().EpisodePageState(); }

    // Gives the paths in the order the server received them, without the query; cases that care
    // about the query look at request.target.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> seen;
        for (const auto& request : m_server.requests())
            seen << request.path;
        return seen;
    }

    void loadList(const QStringList& uids)
    {
        m_server.answer(kListPath, Tests::jsonAnswer(episodeList(uids)));
        // A failing QVERIFY leaves only this helper: the case is marked as failed, but the calling
        // function carries on.
        QVERIFY(Tests::awaitTask(episodes().GetEpisodeListView(QStringLiteral("pc-9"))));
        // Emptying the log means that paths() in the calling case lists just the requests made
        // after the list was loaded.
        m_server.clearRequests();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startCatalogue()); }

    void init()
    {
        prepareCase();
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        useRealPage<EpisodeNavigationViewModel>(QStringLiteral("episodePage"),
                                                &Tests::RecordingNavigationViewModels::makeEpisode);
    }

    void cleanup() { endCase(); }

    // The index is the position expected in the list, and detail is both the end of the detail
    // path and the stem of the id in its answer.
    void playingEpisode_data()
    {
        QTest::addColumn<QStringList>("episodes");
        QTest::addColumn<Statuses>("history");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("detail");
        const QStringList three{"e1", "e2", "e3"};
        QTest::newRow("nothing plays: the first episode") << three << Statuses{} << 0 << "e1";
        QTest::newRow("a buffering episode controller picks its episode")
            << three << Statuses{status(ControllerType::EPISODE, ShadowPlayerState::BUFFERING, "e2")} << 1 << "e2";
        // e9 is playing but has no position in the list, so the search goes on to the next status,
        // whose e3 is at index 2. CONNECTING counts as playing here, as BUFFERING does in the row
        // above.
        QTest::newRow("a playing episode that is not in the list is skipped")
            << three
            << Statuses{status(ControllerType::EPISODE, ShadowPlayerState::PLAYING, "e9"),
                        status(ControllerType::EPISODE, ShadowPlayerState::CONNECTING, "e3")}
            << 2 << "e3";
        // The id e2 is in the list, so only the controller type can rule this status out.
        QTest::newRow("a playing radio controller does not count")
            << three << Statuses{status(ControllerType::RADIO, ShadowPlayerState::PLAYING, "e2")} << 0 << "e1";
        QTest::newRow("a paused episode does not count")
            << three << Statuses{status(ControllerType::EPISODE, ShadowPlayerState::PAUSED, "e2")} << 0 << "e1";
        // With no episode to name, the detail request still goes out, to the one-episode path with
        // nothing after it.
        QTest::newRow("an empty list: index 0 and the bare detail path") << QStringList{} << Statuses{} << 0 << "";
    }

    // The load asks for the podcast's episodes, selects the playing one (else the first) and
    // asks for its detail below the one-episode path.
    void playingEpisode()
    {
        QFETCH(QStringList, episodes);
        QFETCH(Statuses, history);
        QFETCH(int, index);
        QFETCH(QString, detail);
        m_rig->status().history = history;
        m_server.answer(kListPath, Tests::jsonAnswer(episodeList(episodes)));
        // The detail answer carries a different id from the list entry, for example "e2-detail"
        // for e2, so the last check can succeed only with data from the detail request.
        m_server.answer(kSession + kOneEpisode + detail, Tests::jsonAnswer(episodeAnswer(detail + "-detail")));
        // No row expects 7, so even the rows expecting 0 prove that the load wrote the index.
        state().SetPlayingEpisodeIndex(7);
        const auto podcast = podcastView(QStringLiteral("pc-9"));
        // The fetched variable "episodes" hides the method of the same name, so the call needs
        // this->.
        Tests::awaitTask(this->episodes().LoadEpisodePage(podcast, QStringLiteral("ignored")));
        QCOMPARE(state().SinglePodcastData(), podcast);
        QCOMPARE(state().PlayingEpisodeIndex(), index);
        // Comparing the whole log fixes the order, list before detail, and rules out further
        // requests.
        QCOMPARE(paths(), (QList<QByteArray>{kListPath.toUtf8(), (kSession + kOneEpisode + detail).toUtf8()}));
        QVERIFY(m_server.requests().at(0).request.target.contains("podcastUID=pc-9&"));
        QCOMPARE(shownEpisode(state()), detail + "-detail");
    }

    // A podcast without an id and a list answer of another kind end the load early.
    void loadStopsWithoutAList()
    {
        Tests::awaitTask(episodes().LoadEpisodePage(podcastView(QString()), QString()));
        QVERIFY(paths().isEmpty());
        // This case registers no answer for the list path, so the load gets no episode list back;
        // the single logged path shows that it stopped before asking for a detail.
        Tests::awaitTask(episodes().LoadEpisodePage(podcastView(QStringLiteral("pc-9")), QString()));
        QCOMPARE(paths(), QList<QByteArray>{kListPath.toUtf8()});
    }

    void layout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("List: the flat list") << "List";
        QTest::newRow("tiles: one untitled group") << "SmallTiles";
    }

    void layout()
    {
        QFETCH(QString, layout);
        // The style has to be set before the list is loaded, since the load decides between the
        // flat list and the group.
        Common::ApplicationSettings::SetLayoutStyle(layout);
        const QAbstractItemModelTester groups(state().ServerItemsCollectionViewSource(),
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        loadList({"e1", "e2"});
        const bool list = layout == QLatin1String("List");
        QCOMPARE(state().EpisodesListViewData() != nullptr, list);
        // Each style fills just one of the two models: "List" gives 2 rows and no group source,
        // tiles give 0 rows and one group holding both episodes.
        QCOMPARE(state().EpisodesItems()->rowCount(), list ? 2 : 0);
        QCOMPARE(state().ServerItemsCollectionViewSource()->HasSource(), !list);
        if (!list) {
            const auto& source = *state().ServerItemsCollectionViewSource()->Source();
            QCOMPARE(source.size(), 1);
            QCOMPARE(source[0]->Title, QStringLiteral(""));
            QVERIFY(!source[0]->HeaderItem);
            QCOMPARE(source[0]->Items.size(), 2);
        }
        episodes().NullableSource();
        QVERIFY(!state().EpisodesListViewData());
        QVERIFY(!state().ServerItemsCollectionViewSource()->HasSource());
        // Clearing is limited to the list and the groups: the podcast view and the episode view
        // must still be non-null afterwards.
        QVERIFY(state().SinglePodcastData());
        QVERIFY(state().SingleEpisodeData());
    }

    void nextPrevious_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        const int next = int(RequestType::NAVIGATE_NEXT);
        const int previous = int(RequestType::NAVIGATE_PREVIOUS);
        const QByteArray nextPath = "/3.0/sid-7/broadcast/common/next";
        const QByteArray previousPath = "/3.0/sid-7/broadcast/common/previous";
        // The index is found by looking up the answered id in the list: e2 is at position 1,
        // whereas counting on from the starting index 5 would give 6.
        QTest::newRow("next from the first gives the second") << next << nextPath << episodeAnswer("e2") << 1 << "e2";
        QTest::newRow("next on the last: no episode view leaves everything")
            << next << nextPath << QByteArray("{}") << 5 << "";
        QTest::newRow("previous on the first: the server's answer decides")
            << previous << previousPath << episodeAnswer("e3") << 2 << "e3";
        // e1 is at positions 0 and 3 of the list that nextPrevious() loads, and the lookup stops
        // at the first.
        QTest::newRow("previous to an episode twice in the list: the first position")
            << previous << previousPath << episodeAnswer("e1") << 0 << "e1";
        QTest::newRow("an episode not in the list: shown, the index kept")
            << next << nextPath << episodeAnswer("e9") << 5 << "e9";
    }

    void nextPrevious()
    {
        QFETCH(int, direction);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(int, index);
        QFETCH(QString, shown);
        loadList({"e1", "e2", "e3", "e1"});
        // The list has positions 0 to 3, so 5 cannot come from a lookup; finding it afterwards
        // means the index was left alone.
        state().SetPlayingEpisodeIndex(5);
        m_server.answer(QString::fromLatin1(path), Tests::jsonAnswer(answer));
        Tests::awaitTask(
            episodes().NavigateNextPreviouseEpisode(RequestType(direction), QStringLiteral("x"), true, true));
        // One request is enough: the answer to next or previous already holds the episode, so
        // neither the list nor the detail is fetched again.
        QCOMPARE(paths(), QList<QByteArray>{path});
        QVERIFY(m_server.requests().at(0).request.target.contains("resource=episode"));
        QCOMPARE(state().PlayingEpisodeIndex(), index);
        QCOMPARE(shownEpisode(state()), shown);
    }

    // A relative link lies below the list's base path; the detail asked for last is shown.
    void latestDetailWins()
    {
        loadList({"e1", "e2"});
        auto slow = Tests::jsonAnswer(episodeAnswer("e1"));
        slow.delayMs = 400;
        // "one/e1" is appended to the list's basePath and the session prefix is put in front,
        // which gives the full path registered here.
        m_server.answer(kSession + QStringLiteral("/broadcast/podcast/PodcastEpisodeList/one/e1"), slow);
        m_server.answer(kSession + QStringLiteral("/broadcast/podcast/PodcastEpisodeList/one/e2"),
                        Tests::jsonAnswer(episodeAnswer("e2")));
        // Both requests are started before either is awaited, so the first, delayed by 400 ms, is
        // answered after the second.
        auto first = episodes().GetEpisodeSingleView(QStringLiteral("one/e1"));
        auto second = episodes().GetEpisodeSingleView(QStringLiteral("one/e2"));
        Tests::awaitTask(std::move(second));
        Tests::awaitTask(std::move(first));
        QCOMPARE(shownEpisode(state()), QStringLiteral("e2"));
        QCOMPARE(episodes().LatestPath(), QStringLiteral("/broadcast/podcast/PodcastEpisodeList/one/e2"));
    }

    void itemFromUid()
    {
        QVERIFY(!Tests::awaitTask(episodes().GetEpisodeItemFromUid(QString(), QStringLiteral("podcast"))));
        Tests::awaitTask(episodes().GetEpisodeSingleView(QString()));
        // Covers both calls above: an empty uid and an empty link each end without a request.
        QVERIFY(paths().isEmpty());
        // No answer is prepared and the result is not looked at; what counts is that one request
        // goes out with the uid in its target.
        Tests::awaitTask(episodes().GetEpisodeItemFromUid(QStringLiteral("e7"), QStringLiteral("podcast")));
        QCOMPARE(paths().size(), 1);
        QVERIFY(m_server.requests().at(0).request.target.contains("e7"));
    }

    void deactivatedDropsPendingAnswers()
    {
        auto slow = Tests::jsonAnswer(episodeList({"e1"}));
        slow.delayMs = 200;
        m_server.answer(kListPath, slow);
        // The answer on its way is a valid list with one episode, so a null result and an empty
        // list can be put down to deactivate() being called before it arrives.
        auto load = episodes().GetEpisodeListView(QStringLiteral("pc-9"));
        episodes().deactivate();
        QVERIFY(!Tests::awaitTask(std::move(load)));
        QCOMPARE(state().InternalListViewData()->Data()->size(), 0);
    }
};

// The moc output is included after the class because its Q_OBJECT declaration is in this .cpp file
// and not in a header.
CORVANE_TEST_MAIN(TestEpisodeNavigationViewModel)
#include "tst_EpisodeNavigationViewModel.moc"
