/*
 * Runs the bridge against a fake catalogue server and checks both what was sent and what came
 * back. A request case loads a fixture under the path it expects, makes the call, waits for the
 * coroutine and then reads the server's record of requests. The fake server lives as long as the
 * test object, while services, recorded requests and loaded answers are renewed before each case,
 * so counts and paths belong to that case alone. The later cases need no network: they hand
 * hand-made views and records to the bridge's static page and naming functions.
 */
#include "api/broadcast/BroadcastBridge.h"
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Podcast/BroadcastPodcastDetailEpisodeItem.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <QHash>
#include <QTest>

#include <functional>

#include <stdexcept>

using namespace Corvane;
using Api::Broadcast::BroadcastBridge;
using Api::Requests::Connector;
using Common::BroadcastType;
using Common::RequestType;
using Tests::FakeCatalogueServer;

// Kept for the call, not the value, which is not read here. Static initialisation runs it ahead of
// the test slots, so the home directory is settled before a case can touch settings.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// A fresh record of the named kind; null for "none".
std::shared_ptr<Types::Base::BroadcastBaseItem> itemOfKind(const QString& kind)
{
    using namespace Types;
    // Built once, on the first call. The lambdas return pointers to different classes;
    // std::function converts each to the base pointer, which lets them share one table. A maker
    // creates a new record per call, so two entries of one kind are still distinct objects.
    static const QHash<QString, std::function<std::shared_ptr<Base::BroadcastBaseItem>()>> makers{
        {QStringLiteral("artist"), [] { return std::make_shared<Radio::BroadcastRadioArtistItem>(); }},
        {QStringLiteral("country"), [] { return std::make_shared<Radio::BroadcastRadioCountryItem>(); }},
        {QStringLiteral("genre"), [] { return std::make_shared<Radio::BroadcastRadioGenreItem>(); }},
        {QStringLiteral("station"), [] { return std::make_shared<Radio::BroadcastRadioListItem>(); }},
        {QStringLiteral("pinned"), [] { return std::make_shared<Base::BroadcastPinnedItem>(); }},
        {QStringLiteral("label"), [] { return std::make_shared<Base::BroadcastLabelItem>(); }},
        {QStringLiteral("favourite list"), [] { return std::make_shared<Base::BroadcastFavListItem>(); }},
        {QStringLiteral("language"), [] { return std::make_shared<Podcast::Podcast::BroadcastPodcastLanguageItem>(); }},
        {QStringLiteral("category"), [] { return std::make_shared<Podcast::Podcast::BroadcastPodcastCategoryItem>(); }},
        {QStringLiteral("podcast"),
         [] { return std::make_shared<Podcast::Podcast::BroadcastPodcastPodcastListItem>(); }},
        {QStringLiteral("episode entry"),
         [] { return std::make_shared<Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(); }},
        {QStringLiteral("episode with progress"),
         [] { return std::make_shared<Podcast::BroadcastPodcastDetailEpisodeItem>(); }},
    };
    // For a key that is not in the table, value() returns a default-built std::function, which is
    // empty and tests false. That covers "none", but also a misspelt kind, which gives null
    // without complaint.
    const auto maker = makers.value(kind);
    return maker ? maker() : nullptr;
}

// Awaits the task; "error" when it ended with one of type E, "other error" for any other.
template <typename E> QString outcomeOf(QCoro::Task<BroadcastBridge::Answer>&& task, BroadcastBridge::Answer* answer)
{
    // The lambda captures nothing and takes the task by value, so what the coroutine needs lives
    // in its own frame and not in the closure object.
    auto run = [](QCoro::Task<BroadcastBridge::Answer> inner, BroadcastBridge::Answer* out) -> QCoro::Task<QString> {
        try {
            *out = co_await std::move(inner);
        } catch (const E&) {
            // The answer behind the pointer is left as it was, because the assignment is skipped
            // when co_await throws.
            co_return QStringLiteral("error");
        } catch (...) {
            // A separate word, so that a failed comparison shows that something was thrown but
            // that it was of the wrong type.
            co_return QStringLiteral("other error");
        }
        // Reached only when nothing was thrown, and by then the answer has been stored.
        co_return QStringLiteral("answer");
    };
    // Only errors that come out of the awaited task are caught. An exception thrown while the
    // caller is still creating the task passes this function by and ends the test case.
    return Tests::awaitTask(run(std::move(task), answer));
}

// An empty answer is an existing object with nothing in it, which is different from an absent
// (null) answer. TYPE may be null or "" here; the function of the same name in the factory test
// insists on null.
bool isEmptyAnswer(const Types::Base::BroadcastAnswer& answer)
{
    return answer.TYPE.isEmpty() && !answer.BroadcastItem && !answer.BroadcastListViewAnswer
        && !answer.BroadcastSingleViewAnswer;
}

} // namespace

// Qt Test finds the private slots below by name through the meta-object: a slot ending in _data
// fills the table for the slot without that ending, which then runs once per row.
class TestBroadcastBridge : public QObject {
    Q_OBJECT

    FakeCatalogueServer m_server;
    // Optional, so that init() can build the services in place and cleanup() can destroy them
    // between cases. Declared after the server, so whatever is left at the end is destroyed before
    // the server is.
    std::optional<Api::AppServices> m_services;
    // Const, so requests have to work through const member functions; one bridge serves the whole
    // run.
    const BroadcastBridge m_bridge{};

    // An empty list stands for the default pair, with the fake server first. It therefore cannot
    // express "no servers": emptyServerListFails has to build its own model for that.
    BroadcastBridge::Servers servers(QStringList list = {}) const
    {
        auto model = std::make_shared<Types::Session::DiscoveredServersModel>();
        // The second name is a plain extra entry. Cases that look at completed logos expect the
        // host of the first.
        model->server = list.isEmpty() ? QStringList{m_server.host(), QStringLiteral("second.test.com")} : list;
        return model;
    }

    // The id shows up as a path segment: with "sid-7" the requests below go to "/3.0/sid-7/...".
    static BroadcastBridge::Session session()
    {
        auto model = std::make_shared<Types::Session::SessionDataModel>();
        model->session_id = QStringLiteral("sid-7");
        return model;
    }

    // Fixed values, so requests do not vary with the machine; no case here compares them.
    static BroadcastBridge::Geo geo()
    {
        auto model = std::make_shared<Types::Session::GeoDataModel>();
        model->country_code = QStringLiteral("de");
        model->latitude = QStringLiteral("52.52");
        model->longitude = QStringLiteral("13.40");
        return model;
    }

    // Sends one request with the default models and waits for its result. The meaning of url
    // depends on the command: a browse path for "radio", the search text for "search", a podcast
    // or episode uid for the episode commands.
    BroadcastBridge::Answer item(const QString& url, const QString& command, const QString& type,
                                 const QString& resource, int divider = -1)
    {
        // Mind the order: SendRequest takes geo, servers, session, whereas SendCommonRequest takes
        // servers, session, geo.
        return Tests::awaitTask(
            m_bridge.SendRequest(geo(), servers(), session(), url, command, type, resource, divider));
    }

    // Checks count and path in one comparison. With no request or with several it returns a text
    // such as "requests: 2", which equals no path, so the comparison fails and its message names
    // the count.
    QByteArray onlyPath() const
    {
        const auto seen = m_server.requests();
        return seen.size() == 1 ? seen[0].path : "requests: " + QByteArray::number(seen.size());
    }

private Q_SLOTS:
    // Runs once before the first case. If the QVERIFY fails, Qt Test runs none of the cases.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Comes after the check, because QVERIFY returns at once on failure and a server that did
        // not start must not be registered.
        Tests::useCatalogue({&m_server});
    }

    // Each case has services of its own: an open gate, an online probe, a landscape view.
    void init()
    {
        // Qt Test calls init() before every case and, for a case with a table, before every row.
        // emplace() destroys services that are still there before building the new ones.
        m_services.emplace(Tests::catalogueServices());
        // A constant probe makes the outcome independent of the network of the machine that runs
        // the test.
        Connector::SetInternetProbe([] { return true; });
        Api::Broadcast::BroadcastRequestParts::SetLandscapeProbe([] { return true; });
        // The style is a static setting that changes how small labels are converted, so it is
        // fixed here instead of taken from whatever was set before.
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
        // onlyPath() and the checks for an empty list count from zero, so requests of the previous
        // row have to go. The loaded answers go too, or a path used earlier would still be served.
        m_server.clearRequests();
        m_server.clearAnswers();
    }

    // Also runs when a case has failed, so the services do not outlive it.
    void cleanup() { m_services.reset(); }

    // The path is the version, the session id and then the given url:
    // "/broadcast/radio/browse/HomeView/" is asked for as
    // "/3.0/sid-7/broadcast/radio/browse/HomeView/".
    void radioHomePage()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/"),
                                   QStringLiteral("browse-radio-home.json"));
        const auto answer = item(QStringLiteral("/broadcast/radio/browse/HomeView/"), QStringLiteral("radio"),
                                 QStringLiteral("radio"), QStringLiteral("radio"), 4);
        // The fake server judges the signature of what it receives; this is the case that looks at
        // the verdict.
        QVERIFY(m_server.requests().at(0).signatureValid);
        QCOMPARE(answer->TYPE, QStringLiteral("jData.broadcast.radio.HomeListView"));
        const auto view = answer->BroadcastListViewAnswer;
        QVERIFY(answer->IsListViewPresent<Types::Radio::BroadcastRadioListView>());
        // The number of entries left after conversion; radioHomeList in the factory test names
        // them for the same fixture.
        QCOMPARE(view->Data()->size(), 6);
        // Icons point at the first server, the one that answered.
        const auto station = std::dynamic_pointer_cast<Types::Radio::BroadcastRadioListItem>(view->Data()->at(0));
        QCOMPARE(station->stream->logo,
                 QStringLiteral("https://") + m_server.host() + QStringLiteral("/logos/alpha.png"));
    }

    // With "search" the url argument is the search text, and the path is a fixed one below
    // HomeView.
    void radioSearch()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/SearchView/"),
                                   QStringLiteral("browse-radio-search.json"));
        const auto answer = item(QStringLiteral("%C3%A4lpha"), QStringLiteral("search"), QStringLiteral("radio"),
                                 QStringLiteral("radio"));
        // The text arrives percent-encoded and must be passed on as it is. Encoding it again would
        // give "%25C3%25A4lpha" and fail here. The ampersands on both sides make sure that the
        // whole value is compared, not just a part of it.
        QVERIFY(m_server.requests().at(0).request.target.contains("&query=%C3%A4lpha&"));
        QCOMPARE(answer->TYPE, QStringLiteral("jData.broadcast.radio.SearchListView"));
        QCOMPARE(answer->BroadcastListViewAnswer->Data()->size(), 1);
    }

    // The url argument is the podcast's uid and ends up in the query, not in the path.
    void podcastEpisodeList()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcast/podcast/PodcastEpisodeList"),
                                   QStringLiteral("browse-episode-list.json"));
        const auto answer = item(QStringLiteral("pc-9"), QStringLiteral("episode_list_view"), QStringLiteral("podcast"),
                                 QStringLiteral("episode"));
        // The query is expected to open with "?&", an empty first parameter. Code that joins
        // parameters more neatly would fail this check.
        QVERIFY(m_server.requests().at(0).request.target.contains("?&podcastUID=pc-9&"));
        QVERIFY(answer->IsListViewPresent<Types::Podcast::Episode::BroadcastEpisodeListView>());
        QCOMPARE(answer->BroadcastListViewAnswer->Data()->size(), 2);
        // For an episode list TYPE stays empty although a payload is there, so callers cannot use
        // TYPE to tell whether something was answered.
        QVERIFY(answer->TYPE.isEmpty());
    }

    // The uid becomes a segment in the middle of the path: "ep-7" gives
    // "/broadcastepisode/ep-7/episode".
    void episodeForDownload()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcastepisode/ep-7/episode"),
                                   QStringLiteral("browse-episode-download.json"));
        const auto answer = item(QStringLiteral("ep-7"), QStringLiteral("episode_download"), QStringLiteral("episode"),
                                 QStringLiteral("subpodcast"));
        // This check has to come before the cast below, because static_pointer_cast does not
        // verify the class at run time.
        QVERIFY(answer->IsBaseItemPresent<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>());
        const auto episode = std::static_pointer_cast<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>(
            answer->BroadcastItem);
        QCOMPARE(episode->episodeUID, QStringLiteral("ep-7"));
        QCOMPARE(episode->logo, QStringLiteral("https://") + m_server.host() + QStringLiteral("/covers/ep7.jpg"));
    }

    // Pairs of command and type for which the bridge has no request.
    void unknownCommandsAnswerEmptyUnsent_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("type");
        // Commands are compared with regard to case: "radio" with the same type is sent in
        // radioHomePage, "Radio" is not.
        QTest::newRow("capital R") << "Radio"
                                   << "radio";
        QTest::newRow("empty") << ""
                               << "radio";
        QTest::newRow("null") << QString() << "radio";
        // The type counts as well: "search" is known for radio, as radioSearch shows, but not for
        // episodes.
        QTest::newRow("episode search") << "search"
                                        << "episode";
    }

    void unknownCommandsAnswerEmptyUnsent()
    {
        QFETCH(QString, command);
        QFETCH(QString, type);
        const auto answer = item(QStringLiteral("/x/"), command, type, QStringLiteral("radio"));
        // The pointer must be set even for an unknown command; the next line dereferences it.
        QVERIFY(answer);
        QVERIFY(isEmptyAnswer(*answer));
        // Shows that the empty answer came from the bridge itself. A request that was sent and
        // failed gives the same empty answer, so the answer alone would not tell.
        QVERIFY(m_server.requests().isEmpty());
    }

    // No fixture is loaded, so the server has nothing for this path.
    void failedRequestIsEmptyAnswer()
    {
        // 404 without a body: no "TYPES", so the empty answer.
        const auto answer = item(QStringLiteral("broadcast/radio/browse/HomeView/recording"),
                                 QStringLiteral("recording_radio"), QStringLiteral("radio"), QStringLiteral("record"),
                                 3);
        // The request did go out, exactly once. The url has no leading slash here, yet the path
        // has the same form as in radioHomePage, where the url has one.
        QCOMPARE(onlyPath(), QByteArray("/3.0/sid-7/broadcast/radio/browse/HomeView/recording"));
        QVERIFY(isEmptyAnswer(*answer));
    }

    // The enums travel through the table as int and are cast back in the test. The last column
    // says whether an answer object is expected; false means a null pointer, not an empty answer.
    void commonRequests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("converted");
        QTest::newRow("next, radio: converted")
            << int(RequestType::NAVIGATE_NEXT) << int(BroadcastType::RADIO) << "browse-radio-home.json"
            << QByteArray("/3.0/sid-7/broadcast/common/next") << true;
        // Same request and same server text as the row above. Only the broadcast type differs, and
        // it decides whether the text is converted.
        QTest::newRow("next, podcast: absent")
            << int(RequestType::NAVIGATE_NEXT) << int(BroadcastType::PODCAST) << "browse-radio-home.json"
            << QByteArray("/3.0/sid-7/broadcast/common/next") << false;
        // The server sends a readable page here too, but the caller still gets null for this kind
        // of request.
        QTest::newRow("favour: absent") << int(RequestType::FAVOR) << int(BroadcastType::RADIO)
                                        << "browse-radio-home.json" << QByteArray("/3.0/sid-7/broadcast/common/favor")
                                        << false;
        // The path ends with the ItemUid "st-1", not with the ItemId "42" that is set beside it.
        QTest::newRow("radio view: converted")
            << int(RequestType::GET_RADIO_VIEW) << int(BroadcastType::RADIO) << "browse-single-station.json"
            << QByteArray("/3.0/sid-7/broadcast/common/view/st-1") << true;
        // A podcast can go back; the same request for an episode is not even sent, see
        // backWithoutAddressIsAbsentUnsent.
        QTest::newRow("back, podcast: converted")
            << int(RequestType::BACK) << int(BroadcastType::PODCAST) << "browse-types-order.json"
            << QByteArray("/3.0/sid-7/broadcast/common/back") << true;
    }

    void commonRequests()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, fixture);
        QFETCH(QByteArray, path);
        QFETCH(bool, converted);
        // The fixture is loaded under the expected path, so a request to another path gets no page
        // and onlyPath() then shows where it went.
        m_server.answerWithFixture(QString::fromUtf8(path), fixture);
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = RequestType(kind);
        parameters->BroadcastType = BroadcastType(type);
        // One set of parameters serves all rows, so a row may carry values that its request does
        // not use.
        parameters->Resource = QStringLiteral("radio");
        parameters->ItemId = QStringLiteral("42");
        parameters->ItemUid = QStringLiteral("st-1");
        const auto answer = Tests::awaitTask(m_bridge.SendCommonRequest(servers(), session(), geo(), parameters));
        QCOMPARE(onlyPath(), path);
        // Presence is compared first; the check for content below applies only when there is an
        // answer.
        QCOMPARE(bool(answer), converted);
        if (answer)
            QVERIFY(!isEmptyAnswer(*answer));
    }

    // For BACK with the type EPISODE the bridge gives null without contacting the server, unlike
    // SendRequest, which answers an unknown command with an empty object.
    void backWithoutAddressIsAbsentUnsent()
    {
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = RequestType::BACK;
        parameters->BroadcastType = BroadcastType::EPISODE;
        const auto answer = Tests::awaitTask(m_bridge.SendCommonRequest(servers(), session(), geo(), parameters));
        QVERIFY(!answer);
        QVERIFY(m_server.requests().isEmpty());
    }

    void emptyServerListFails()
    {
        // Built by hand, because servers() would replace an empty list by its default pair.
        auto none = std::make_shared<Types::Session::DiscoveredServersModel>();
        none->server = QStringList{};
        BroadcastBridge::Answer answer;
        // Without a first server the lookup fails as std::out_of_range, and the error must come
        // out of the awaited task for outcomeOf to see it.
        QCOMPARE(outcomeOf<std::out_of_range>(m_bridge.SendRequest(geo(), none, session(), QStringLiteral("x"),
                                                                   QStringLiteral("episode_download"),
                                                                   QStringLiteral("episode"),
                                                                   QStringLiteral("subpodcast"), -1),
                                              &answer),
                 QStringLiteral("error"));
        // The other fields keep their defaults; the missing server has to be reported whatever
        // they hold.
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = RequestType::GET_RADIO_VIEW;
        QCOMPARE(outcomeOf<std::out_of_range>(m_bridge.SendCommonRequest(none, session(), geo(), parameters), &answer),
                 QStringLiteral("error"));
        // Covers both calls above.
        QVERIFY(m_server.requests().isEmpty());
    }

    // A page that cannot be converted is not turned into an empty answer, as a failed request is:
    // the exception passes through the bridge. The factory test meets this fixture as
    // MissingTypeError; here it has to be catchable as std::out_of_range.
    void factoryErrorsReachTheCaller()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/"),
                                   QStringLiteral("browse-missing-alias.json"));
        BroadcastBridge::Answer answer;
        QCOMPARE(outcomeOf<std::out_of_range>(m_bridge.SendRequest(geo(), servers(), session(),
                                                                   QStringLiteral("/broadcast/radio/browse/HomeView/"),
                                                                   QStringLiteral("radio"), QStringLiteral("radio"),
                                                                   QStringLiteral("radio"), -1),
                                              &answer),
                 QStringLiteral("error"));
    }

    void pagesPairEveryEntryWithTheBasePath_data()
    {
        QTest::addColumn<bool>("podcast");
        QTest::addColumn<int>("entries"); // -1: the view has no data at all
        QTest::addColumn<bool>("backEnabled");
        QTest::newRow("radio, three entries in order") << false << 3 << true;
        QTest::newRow("radio, no entries") << false << 0 << false;
        QTest::newRow("radio, no data") << false << -1 << true;
        QTest::newRow("podcast, three entries in order") << true << 3 << false;
        // The back flag comes from the view and does not depend on whether there are entries.
        QTest::newRow("podcast, no entries keeps the back flag") << true << 0 << true;
        QTest::newRow("podcast, no data") << true << -1 << false;
    }

    void pagesPairEveryEntryWithTheBasePath()
    {
        QFETCH(bool, podcast);
        QFETCH(int, entries);
        QFETCH(bool, backEnabled);
        // Held by the base class, which both page functions accept.
        std::shared_ptr<Types::Base::BroadcastListView> view;
        if (podcast)
            view = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastListView>();
        else
            view = std::make_shared<Types::Radio::BroadcastRadioListView>();
        // The path is only compared with what comes back, so the radio path does for the podcast
        // view as well.
        view->basePath = QStringLiteral("/broadcast/radio/browse/HomeView/");
        view->isBackEnabled = backEnabled;
        QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items;
        // Station, label, station for three entries: neighbours differ in class and all are
        // separate objects, so a changed order shows. With -1 the loop does not run.
        for (int i = 0; i < entries; ++i)
            items << itemOfKind(i % 2 ? QStringLiteral("label") : QStringLiteral("station"));
        // An absent list and an empty one are different states of the view; both have to give an
        // empty page.
        view->setData(entries < 0 ? std::nullopt : std::make_optional(items));

        const BroadcastBridge::Page page = podcast ? BroadcastBridge::ConstructPodcastPage(view)
                                                   : BroadcastBridge::ConstructRadioPage(view);

        QCOMPARE(page.second, backEnabled);
        // For -1 the expected size is max(-1, 0), so 0.
        QCOMPARE(page.first.size(), qsizetype(std::max(entries, 0)));
        for (qsizetype i = 0; i < page.first.size(); ++i) {
            QVERIFY(page.first[i]);
            QCOMPARE(page.first[i]->Path, view->basePath);
            // Compares addresses: the page shares the view's records and does not copy them.
            QCOMPARE(page.first[i]->Item.get(), items[i].get());
        }
    }

    // A missing view is an error, while a view without data is a valid empty page. These functions
    // are no coroutines, so the exception is caught right at the call.
    void pageWithoutViewIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BroadcastBridge::ConstructRadioPage(nullptr));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BroadcastBridge::ConstructPodcastPage(nullptr));
    }

    // The first test that fits wins, and a subclass fits the test of its base.
    void entryKindNames_data()
    {
        // The kind is a key of itemOfKind(); the other columns are the names expected from the
        // radio and from the podcast function for the same record.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("podcast");
        QTest::newRow("artist") << "artist"
                                << "BroadcastRadioArtistItem"
                                << "BroadcastLabelItem";
        QTest::newRow("country") << "country"
                                 << "BroadcastRadioCountryItem"
                                 << "BroadcastLabelItem";
        QTest::newRow("genre") << "genre"
                               << "BroadcastRadioGenreItem"
                               << "BroadcastLabelItem";
        // A pinned tile is also a label. If the label were tested first, this row would give
        // "BroadcastLabelItem".
        QTest::newRow("pinned before its base label") << "pinned"
                                                      << "BroadcastPinnedItem"
                                                      << "BroadcastPinnedItem";
        QTest::newRow("label") << "label"
                               << "BroadcastLabelItem"
                               << "BroadcastLabelItem";
        // Neither function has a name for this subclass, so it falls through to the test of its
        // base.
        QTest::newRow("favourite list is a label") << "favourite list"
                                                   << "BroadcastLabelItem"
                                                   << "BroadcastLabelItem";
        // "unknow" is the exact text returned when nothing fits; the spelling is part of what is
        // compared.
        QTest::newRow("station: no podcast kind") << "station"
                                                  << "BroadcastRadioListItem"
                                                  << "unknow";
        // The radio function does not know this class and stops at its label base; the podcast
        // function must test it before the label.
        QTest::newRow("language: a label to the radio") << "language"
                                                        << "BroadcastLabelItem"
                                                        << "BroadcastPodcastLanguageItem";
        QTest::newRow("category: a label to the radio") << "category"
                                                        << "BroadcastLabelItem"
                                                        << "BroadcastPodcastCategoryItem";
        // The returned name is not the class name, which is BroadcastPodcastEpisodeDetailListItem,
        // so these texts cannot be swapped for run-time class names.
        QTest::newRow("episode entry is named a podcast list entry") << "episode entry"
                                                                     << "unknow"
                                                                     << "BroadcastPodcastListItem";
        QTest::newRow("episode with progress") << "episode with progress"
                                               << "unknow"
                                               << "BroadcastPodcastDetailEpisodeItem";
        QTest::newRow("podcast entry: neither") << "podcast"
                                                << "unknow"
                                                << "unknow";
        // A null record gets the fallback name too and does not throw.
        QTest::newRow("none") << "none"
                              << "unknow"
                              << "unknow";
    }

    void entryKindNames()
    {
        QFETCH(QString, kind);
        const auto item = itemOfKind(kind);
        // Guards the table: a misspelt kind makes itemOfKind() return null, and a row that expects
        // "unknow" twice would then pass without testing its class.
        QCOMPARE(bool(item), kind != u"none");
        QTEST(BroadcastBridge::GetBroadcastRadioType(item), "radio");
        QTEST(BroadcastBridge::GetBroadcastPodcastType(item), "podcast");
    }
};

// The moc output included below has to follow the class definition, because Q_OBJECT is used in a
// source file and the generated code needs the complete class.
CORVANE_TEST_MAIN(TestBroadcastBridge)
#include "tst_BroadcastBridge.moc"
