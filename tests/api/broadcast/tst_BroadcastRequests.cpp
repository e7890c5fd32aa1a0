/*
 * Sends requests through the broadcast request classes to a local fake catalogue server and
 * compares what arrives, byte for byte, with the expected target, method and JSON body. Most tests
 * are tables: a _data slot lists rows, and the test of the same name sets the context, runs one
 * call through the dispatchers common() or item(), and reads the result back with onlyTarget().
 * The server and the application settings are shared by all the cases, so init() clears the
 * recorded requests and sets the podcast settings before each row. Other tests check that bad or
 * unsupported input ends without a request being sent.
 */
#include "api/broadcast/BroadcastCommonRequests.h"
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/broadcast/dashboard/BroadcastDashboardRequests.h"
#include "api/broadcast/episode/BroadcastEpisodeRequests.h"
#include "api/broadcast/episode/PodcastRequests.h"
#include "api/broadcast/podcast/BroadcastPodcastRequests.h"
#include "api/broadcast/radio/BroadcastRadioRequests.h"
#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"

#include <QTest>
#include <QUrlQuery>

#include <optional>

#include <stdexcept>

using namespace Corvane;
using Api::Broadcast::BroadcastCommonRequests;
using Api::Broadcast::BroadcastRequestParts;
using Api::Broadcast::Dashboard::BroadcastDashboardRequests;
using Api::Broadcast::Episode::BroadcastEpisodeRequests;
using Api::Broadcast::Podcast::BroadcastPodcastRequests;
using Api::Broadcast::Radio::BroadcastRadioRequests;
using Api::Requests::Connector;
using Common::BroadcastType;
using Common::RequestType;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;

// Runs during static initialisation, so the temporary home is in place before the test main starts
// and before a test writes a setting.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The session id here must equal the one in session() and item(); every expected target starts
// with this path.
const QByteArray SessionPath = "/3.0/sid-7";
// The fallback body of the server. Getting the same text back shows that a call reached the server
// and handed on its answer unchanged.
const QByteArray AnswerText = "{\"answer\":1}";

// What the request context of a row sets: layout, orientation, second language.
struct Context {
    // The tile parameters depend on this name: rows that use "List" instead expect no tilemode in
    // their target.
    QString layout = QStringLiteral("SpacedTiles");
    bool landscape = true;
    // Turned on together with portrait in some rows, to show which addresses take up the second
    // language and which ignore it.
    bool secondLanguage = false;
};

// Awaits the task to its end and tells whether it ended with an error of type E.
template <typename E, typename T> bool failsWith(QCoro::Task<T>&& task)
{
    // The task is a by-value parameter and not a capture, so it lives in the coroutine frame for
    // as long as the inner await needs it.
    auto outcome = [](QCoro::Task<T> inner) -> QCoro::Task<int> {
        try {
            co_await std::move(inner);
        } catch (const E&) {
            // Three results keep the cases apart: 0 for no error, 1 for an error of type E, 2 for
            // any other error.
            co_return 1;
        } catch (...) {
            co_return 2;
        }
        co_return 0;
    };
    // Just 1 counts as success. A task that throws something else gives 2 and one that ends
    // normally gives 0, so both make the caller's check fail without an exception leaving the
    // helper.
    return Tests::awaitTask(outcome(std::move(task))) == 1;
}

} // namespace

// The test object QTest drives: private slots are run as tests, slots ending in _data fill the
// table for the slot of the same name, and the members above them are helpers that QTest doesn't
// call.
class TestBroadcastRequests : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    // One server serves the whole run. It is started once in initTestCase(), so what one case
    // leaves in it must be cleared before the next.
    FakeCatalogueServer m_server;

    // The same host goes into the server list of the common requests and straight into the item
    // requests as an argument.
    QString server() const { return m_server.host(); }

    // Puts a row's context into settings that are reached through static functions and outlast the
    // call. A test whose expected target depends on layout, orientation or second language must
    // therefore call this before it sends, or it would see the values of an earlier row.
    void applyContext(const QString& layout, bool landscape, bool secondLanguage)
    {
        Common::ApplicationSettings::SetLayoutStyle(layout);
        // The flag is captured by value because the probe is called after this function has
        // returned.
        BroadcastRequestParts::SetLandscapeProbe([landscape] { return landscape; });
        // This setting is text, so the flag is written as "1" or "0".
        Common::ApplicationSettings::SetIsPodcastSecondaryLanguageInUse(secondLanguage ? QStringLiteral("1")
                                                                                       : QStringLiteral("0"));
    }

    // The one request the server saw, its target without the connector's time stamp.
    QByteArray onlyTarget(QByteArray* method = nullptr, QByteArray* body = nullptr)
    {
        // Problems are returned as text instead of being raised here. Two requests give "requests:
        // 2", which differs from every expected target, so the comparison in the caller fails and
        // prints the reason.
        const auto seen = m_server.requests();
        if (seen.size() != 1)
            return "requests: " + QByteArray::number(seen.size());
        // Checked for each case that reads its target here, so every row is also a test of the
        // signature.
        if (!seen[0].signatureValid)
            return "bad signature";
        // Filled in once the count and signature checks have passed; on an early return the
        // caller's variables stay empty.
        if (method)
            *method = seen[0].request.method;
        if (body)
            *body = seen[0].request.body;
        const QByteArray target = seen[0].request.target;
        // The last match is taken, so the same letters earlier in the target don't count as the
        // stamp.
        const qsizetype stamp = target.lastIndexOf("_dc=");
        // Cutting at stamp - 1 also drops the separator before the stamp:
        // "/x?resource=radio&_dc=5" becomes "/x?resource=radio", and "/x?_dc=5" becomes "/x". That
        // is why rows without a query expect a target without a question mark. When no stamp is
        // found the position is -1 and the target is kept whole.
        return stamp > 0 ? target.left(stamp - 1) : target;
    }

    // The order must match the order in which the row lambdas stream a Context: layout, landscape,
    // second language. Both tables with a context column share this.
    static void addContextColumns()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("secondLanguage");
    }

    // The list may be empty; emptyServerListFailsUnsent() uses that to provoke the error.
    static std::shared_ptr<Types::Session::DiscoveredServersModel> servers(const QStringList& list)
    {
        auto model = std::make_shared<Types::Session::DiscoveredServersModel>();
        model->server = list;
        return model;
    }

    // Sets nothing but the session id, which is the part of the session that shows up in
    // SessionPath.
    std::shared_ptr<Types::Session::SessionDataModel> session() const
    {
        auto model = std::make_shared<Types::Session::SessionDataModel>();
        model->session_id = QStringLiteral("sid-7");
        return model;
    }

    // Tests that need no position pass {} for the values, which gives null strings in the model.
    static std::shared_ptr<Types::Session::GeoDataModel> geo(const QString& country, const QString& latitude,
                                                             const QString& longitude)
    {
        auto model = std::make_shared<Types::Session::GeoDataModel>();
        model->country_code = country;
        model->latitude = latitude;
        model->longitude = longitude;
        return model;
    }

    // Maps a request kind to the method that serves it, so that a table row can name its call by a
    // number. The requests object and the session are locals of the coroutine and so stay alive
    // until the awaited call has ended. A new kind needs a case here before rows can use it.
    QCoro::Task<QString> common(RequestType kind, BroadcastCommonRequests::Servers s, BroadcastCommonRequests::Geo g,
                                BroadcastCommonRequests::Parameters p)
    {
        const BroadcastCommonRequests requests;
        const auto sd = session();
        switch (kind) {
        case RequestType::BACK: co_return co_await requests.NavigateBack(s, sd, g, p);
        case RequestType::REFRESH: co_return co_await requests.Refresh(s, sd, g, p);
        case RequestType::NAVIGATE_NEXT: co_return co_await requests.NavigateNext(s, sd, g, p);
        case RequestType::NAVIGATE_PREVIOUS: co_return co_await requests.NavigatePrevious(s, sd, g, p);
        case RequestType::FAVOR: co_return co_await requests.Favor(s, sd, g, p);
        case RequestType::UNFAVOR: co_return co_await requests.Unfavor(s, sd, g, p);
        case RequestType::SET_LIST_AS_FAVOR: co_return co_await requests.SetListAsFavor(s, sd, g, p);
        case RequestType::SET_LIST_AS_UNFAVOR: co_return co_await requests.SetListAsUnfavor(s, sd, g, p);
        case RequestType::PIN_TO_HOME: co_return co_await requests.PinToHome(s, sd, g, p);
        case RequestType::UNPIN_FROM_HOME: co_return co_await requests.UnpinFromHome(s, sd, g, p);
        case RequestType::PIN_TO_HOME_ALL_PAGE: co_return co_await requests.PinToHomeAllPage(s, sd, g, p);
        case RequestType::UNPIN_FROM_HOME_ALL_PAGE: co_return co_await requests.UnpinFromHomeAllPage(s, sd, g, p);
        case RequestType::UPDATE_STATE: co_return co_await requests.UpdateState(s, sd, g, p);
        case RequestType::UPDATE_RECORDING: co_return co_await requests.UpdateRecording(s, sd, g, p);
        case RequestType::SPAWN_VIEW: co_return co_await requests.SpawnView(s, sd, g, p);
        case RequestType::GET_RADIO_VIEW: co_return co_await requests.GetRadioView(s, sd, g, p);
        case RequestType::GET_EPISODE_VIEW: co_return co_await requests.GetEpisodeView(s, sd, g, p);
        case RequestType::GET_PODCAST_VIEW: co_return co_await requests.GetPodcastView(s, sd, g, p);
        // This text equals neither AnswerText nor the empty answer, so a kind without a case fails
        // the tests that compare the answer, and the others see that no request arrived.
        default: co_return QStringLiteral("no operation");
        }
    }

    // Maps the name in a row to an item request. The parameters are named for the radio and
    // podcast views, and other calls reuse them: path also carries a list name, a search text or a
    // uid. The strings are taken by value because callers pass temporaries, and the coroutine may
    // still need them after it has suspended.
    QCoro::Task<QString> item(QString op, QString country, QString path, QString latitude, QString longitude,
                              QString resource, qint32 divider)
    {
        const QString sid = QStringLiteral("sid-7");
        if (op == u"radio")
            co_return co_await BroadcastRadioRequests().GetHomeViewData(sid, server(), country, path, latitude,
                                                                        longitude, resource, divider);
        if (op == u"radio search")
            co_return co_await BroadcastRadioRequests().SearchView(sid, server(), country, path, latitude, longitude,
                                                                   resource);
        // Neither path nor resource is passed on here, so rows for this call leave them null.
        if (op == u"recording")
            co_return co_await BroadcastRadioRequests().GetRecordingViewData(sid, server(), country, latitude,
                                                                             longitude, divider);
        if (op == u"create list")
            co_return co_await BroadcastRadioRequests().CreateFavlist(sid, server(), path, resource);
        if (op == u"delete list")
            co_return co_await BroadcastRadioRequests().DeleteFavlist(sid, server(), path, resource);
        // Here path holds the old name and latitude the new one, as in the row that expects
        // "new_name=New&name=Old".
        if (op == u"rename list")
            co_return co_await BroadcastRadioRequests().RenameFavlist(sid, server(), path, latitude, resource);
        if (op == u"activate list")
            co_return co_await BroadcastRadioRequests().ActivateFavList(sid, server(), path, resource);
        // The divider comes before the country in this call, unlike in the other views.
        if (op == u"dashboard")
            co_return co_await BroadcastDashboardRequests().GetHomeViewData(sid, server(), divider, country, latitude,
                                                                            longitude);
        if (op == u"podcast")
            co_return co_await BroadcastPodcastRequests().GetViewData(sid, server(), country, path, latitude, longitude,
                                                                      resource, divider);
        if (op == u"podcast search")
            co_return co_await BroadcastPodcastRequests().SearchView(sid, server(), country, path, latitude, longitude,
                                                                     resource);
        if (op == u"episode list")
            co_return co_await BroadcastEpisodeRequests().GetEpisodeList(sid, server(), country, path, latitude,
                                                                         longitude);
        if (op == u"episode")
            co_return co_await BroadcastEpisodeRequests().GetEpisodeSingleView(sid, server(), country, path, latitude,
                                                                               longitude, resource, divider);
        if (op == u"episode download")
            co_return co_await BroadcastEpisodeRequests().GetEpisodeForDownload(sid, server(), country, path, latitude,
                                                                                longitude);
        // A misspelt name in a row ends here. The text differs from AnswerText and no error is
        // thrown, so both tests that use this dispatcher fail.
        co_return QStringLiteral("no operation");
    }

private Q_SLOTS:
    // Runs once, before the first case. The server has to be running before its host can be used
    // as an address.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        HttpTestRoute answer;
        answer.body = AnswerText;
        // The fallback must outlast clearAnswers() in init(), since it is set this once and each
        // row still expects its body.
        m_server.setFallback(answer);
    }

    // Each case has services of its own: an open gate, an online probe, the platform's view.
    void init()
    {
        // QTest calls this before every data row too, so a row never works with the services of
        // the row before.
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([] { return true; });
        // onlyTarget() counts all recorded requests, so one left over from an earlier row would
        // make the next row fail.
        m_server.clearRequests();
        // Drops answers that a test has tied to a path, as podcastEpisodeRecord() does.
        m_server.clearAnswers();
        Common::ApplicationSettings::SetPodcastMediaType(QStringLiteral("audio"));
        // Neither language is "en". A target with "en" therefore shows a fixed value, while "de"
        // or "fr" shows that the setting was read.
        Common::ApplicationSettings::SetPodcastPrimaryLanguage(QStringLiteral("de"));
        Common::ApplicationSettings::SetPodcastSecondaryLanguage(QStringLiteral("fr"));
    }

    // Ends the services after each row. After the last row this also means they are gone before
    // m_server, which as the later member is destroyed first.
    void cleanup() { m_services.reset(); }

    // One row for each variant of a common command. The columns must be added in the same order in
    // which the row lambda streams its values, because QTest matches them by position and type.
    void commonRequests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("newState");
        QTest::addColumn<int>("divider");
        QTest::addColumn<QStringList>("ids");
        addContextColumns();
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        // Adds the session path to the target, so rows give just what follows it. The body is
        // empty by default, and the test compares it in every row, so GET rows also prove that no
        // body was sent.
        const auto row = [](const char* name, RequestType kind, BroadcastType type, const QString& resource,
                            const QString& itemId, const QString& newState, int divider, const QStringList& ids,
                            const Context& context, const char* method, const QByteArray& target,
                            const QByteArray& body = {}) {
            QTest::newRow(name) << int(kind) << int(type) << resource << itemId << newState << divider << ids
                                << context.layout << context.landscape << context.secondLanguage << QByteArray(method)
                                << SessionPath + target << body;
        };
        const QString radio = QStringLiteral("radio");
        const QString podcast = QStringLiteral("podcast");
        const Context tiles;
        const Context list{QStringLiteral("List"), true, false};
        // Differs from the default in two ways at once: portrait and a second language in use.
        const Context portrait{QStringLiteral("SpacedTiles"), false, true};
        // A null string, which is not the same as the empty literal used in some rows.
        const QString none;

        row("back, radio", RequestType::BACK, BroadcastType::RADIO, radio, none, none, -1, {}, tiles, "GET",
            "/broadcast/common/back?includeSublists=false&resource=radio");
        // The settings say "de" with "fr" as second language, yet this address carries "en" and no
        // second language.
        row("back, podcast: fixed language", RequestType::BACK, BroadcastType::PODCAST, podcast, none, none, -1, {},
            portrait, "GET",
            "/broadcast/common/back?includeSublists=false&primaryLanguage=en&mediaType=audio&resource=podcast");
        // The divider is still -1, so tilemode, tilecountdivider and landscape are all left out
        // although the layout has tiles. The country "de" is sent in upper case.
        row("refresh radio, fresh divider", RequestType::REFRESH, BroadcastType::RADIO, radio, none, none, -1, {},
            tiles, "GET",
            "/broadcast/radio/browse/refresh?&stream_format=mp3,aac&mp3_minq=-1&aac_minq=-1&perfect_cuts=0"
            "&recordability_min=unrestricted&stream_grouping=1&orderby=rank&orderdirection=desc&country=DE"
            "&latitude=52.52&longitude=13.40&resource=radio&includeSublists=false");
        // With a divider of 3 and a tile layout the three tile parameters appear together, between
        // the position and the resource.
        row("refresh radio, tiles 3 landscape", RequestType::REFRESH, BroadcastType::RADIO, radio, none, none, 3, {},
            tiles, "GET",
            "/broadcast/radio/browse/refresh?&stream_format=mp3,aac&mp3_minq=-1&aac_minq=-1&perfect_cuts=0"
            "&recordability_min=unrestricted&stream_grouping=1&orderby=rank&orderdirection=desc&country=DE"
            "&latitude=52.52&longitude=13.40&tilemode=normal&tilecountdivider=3&landscape=true&resource=radio"
            "&includeSublists=false");
        // The same divider of 3 as in the row before, but the list layout drops all three tile
        // parameters, landscape included.
        row("refresh radio, list layout", RequestType::REFRESH, BroadcastType::RADIO, radio, none, none, 3, {}, list,
            "GET",
            "/broadcast/radio/browse/refresh?&stream_format=mp3,aac&mp3_minq=-1&aac_minq=-1&perfect_cuts=0"
            "&recordability_min=unrestricted&stream_grouping=1&orderby=rank&orderdirection=desc&country=DE"
            "&latitude=52.52&longitude=13.40&resource=radio&includeSublists=false");
        // The "?&" at the start of the query is part of the expected bytes. The language is fixed
        // here as well: "en" in spite of the settings.
        row("refresh podcast, portrait", RequestType::REFRESH, BroadcastType::PODCAST, podcast, none, none, 2, {},
            portrait, "GET",
            "/broadcast/podcast/browse/refresh?&mediaType=audio&primaryLanguage=en&latitude=52.52&longitude=13.40"
            "&tilemode=normal&tilecountdivider=2&landscape=false&resource=podcast&includeSublists=false");
        row("next", RequestType::NAVIGATE_NEXT, BroadcastType::EPISODE, QStringLiteral("episode"), none, none, -1, {},
            tiles, "GET", "/broadcast/common/next?resource=episode");
        row("previous", RequestType::NAVIGATE_PREVIOUS, BroadcastType::RADIO, radio, none, none, -1, {}, tiles, "GET",
            "/broadcast/common/previous?resource=radio");
        // An empty state adds no target list to the body. The item id is sent as a JSON string and
        // not as a number.
        row("favour", RequestType::FAVOR, BroadcastType::RADIO, radio, QStringLiteral("42"), QStringLiteral(""), -1, {},
            tiles, "POST", "/broadcast/common/favor?resource=radio", "{\"resource\":\"radio\",\"items\":\"42\"}");
        // For a station the new state travels as targetList in the body.
        row("unfavour station: target list", RequestType::UNFAVOR, BroadcastType::RADIO, radio, QStringLiteral("42"),
            QStringLiteral("active"), -1, {}, tiles, "POST", "/broadcast/common/unfavor?resource=radio",
            "{\"resource\":\"radio\",\"items\":\"42\",\"targetList\":\"active\"}");
        // The same state "active" as in the row before; with a podcast it is not sent.
        row("unfavour podcast: no target list", RequestType::UNFAVOR, BroadcastType::PODCAST, podcast,
            QStringLiteral("7"), QStringLiteral("active"), -1, {}, tiles, "POST",
            "/broadcast/common/unfavor?resource=podcast", "{\"resource\":\"podcast\",\"items\":\"7\"}");
        // The row passes "podcast" as type and resource, yet both the address and the body say
        // "radio": list commands replace the resource. The order of the JSON keys is part of the
        // comparison, with items first.
        row("list as favour", RequestType::SET_LIST_AS_FAVOR, BroadcastType::PODCAST, podcast, QStringLiteral("9"),
            none, -1, {}, tiles, "POST", "/broadcast/common/favor?includeSublists=false&resource=radio",
            "{\"items\":\"9\",\"resource\":\"radio\"}");
        row("list as unfavour", RequestType::SET_LIST_AS_UNFAVOR, BroadcastType::RADIO, podcast, QStringLiteral("9"),
            none, -1, {}, tiles, "POST", "/broadcast/common/unfavor?includeSublists=false&resource=radio",
            "{\"items\":\"9\",\"resource\":\"radio\"}");
        row("pin", RequestType::PIN_TO_HOME, BroadcastType::RADIO, radio, QStringLiteral("42"), none, -1, {}, tiles,
            "GET", "/broadcast/common/pin/42?includeSublists=false&resource=radio");
        // In a path, & and = stay as they are, but # has to become %23, since a bare # would start
        // the fragment and cut off the query after it.
        row("pin, structural id", RequestType::PIN_TO_HOME, BroadcastType::RADIO, radio, QStringLiteral("&x=1#"), none,
            -1, {}, tiles, "GET", "/broadcast/common/pin/&x=1%23?includeSublists=false&resource=radio");
        row("unpin", RequestType::UNPIN_FROM_HOME, BroadcastType::PODCAST, podcast, QStringLiteral("5"), none, -1, {},
            tiles, "GET", "/broadcast/common/unpin/5?includeSublists=false&resource=podcast");
        // The id -1 is not sent: the path ends at "pin/" and the query follows directly.
        row("pin page", RequestType::PIN_TO_HOME_ALL_PAGE, BroadcastType::RADIO, radio, QStringLiteral("-1"), none, -1,
            {}, tiles, "GET", "/broadcast/common/pin/?includeSublists=false&resource=radio");
        row("unpin page", RequestType::UNPIN_FROM_HOME_ALL_PAGE, BroadcastType::RADIO, radio, QStringLiteral("-1"),
            none, -1, {}, tiles, "GET", "/broadcast/common/unpin/?includeSublists=false&resource=radio");
        row("state", RequestType::UPDATE_STATE, BroadcastType::RADIO, none, QStringLiteral("42"),
            QStringLiteral("play"), -1, {}, tiles, "GET",
            "/broadcast/common/update_state/42?includeSublists=false&new_state=play");
        // A null state keeps its parameter with an empty value instead of dropping it.
        row("state, null: empty value", RequestType::UPDATE_STATE, BroadcastType::RADIO, none, QStringLiteral("42"),
            none, -1, {}, tiles, "GET", "/broadcast/common/update_state/42?includeSublists=false&new_state=");
        // The id sits in the path, where its space becomes %20. The state is a query value, so its
        // separators are escaped too: & to %26, = to %3D, ? to %3F, # to %23, and é to its two
        // UTF-8 bytes %C3%A9.
        row("state, structural value", RequestType::UPDATE_STATE, BroadcastType::RADIO, none, QStringLiteral("4 2"),
            QStringLiteral("a&b=c?d#é"), -1, {}, tiles, "GET",
            "/broadcast/common/update_state/4%202?includeSublists=false&new_state=a%26b%3Dc%3Fd%23%C3%A9");
        // The quote inside the second id must arrive escaped, or it would end the JSON string
        // early.
        row("recording, two", RequestType::UPDATE_RECORDING, BroadcastType::UNKNOWN, radio, none, none, -1,
            {QStringLiteral("s1"), QStringLiteral("s\"2")}, tiles, "POST", "/broadcast/radio/update_recording",
            "{\"recording\":[\"s1\",\"s\\\"2\"],\"resource\":\"radio\"}");
        // An empty id list is still sent as an empty array, whereas the null resource leaves its
        // key out altogether.
        row("recording, none", RequestType::UPDATE_RECORDING, BroadcastType::UNKNOWN, none, none, none, -1, {}, tiles,
            "POST", "/broadcast/radio/update_recording", "{\"recording\":[]}");
    }

    // Runs one row from parameters to recorded bytes. Just the first of the two servers listed is
    // the fake one, so an answer with the expected text also shows that the first entry was used.
    void commonRequests()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, resource);
        QFETCH(QString, itemId);
        QFETCH(QString, newState);
        QFETCH(int, divider);
        QFETCH(QStringList, ids);
        QFETCH(QString, layout);
        QFETCH(bool, landscape);
        QFETCH(bool, secondLanguage);
        applyContext(layout, landscape, secondLanguage);
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = RequestType(kind);
        parameters->BroadcastType = BroadcastType(type);
        parameters->Resource = resource;
        parameters->ItemId = itemId;
        parameters->NewState = newState;
        parameters->TileCountDivider = divider;
        parameters->StringItems = ids;
        const QString answer = Tests::awaitTask(
            common(RequestType(kind), servers({server(), QStringLiteral("b.test.com")}),
                   geo(QStringLiteral("de"), QStringLiteral("52.52"), QStringLiteral("13.40")), parameters));
        QCOMPARE(answer.toUtf8(), AnswerText);
        QByteArray method;
        QByteArray body;
        // This has to come before the two checks below, because the call fills method and body as
        // it returns the target. QTEST compares with the named column of the current row.
        QTEST(onlyTarget(&method, &body), "target");
        QTEST(method, "method");
        QTEST(body, "body");
        // List commands write "radio" into the caller's own parameter object, not just into the
        // address, and callers that reuse the object afterwards will see it.
        if (kind == int(RequestType::SET_LIST_AS_FAVOR) || kind == int(RequestType::SET_LIST_AS_UNFAVOR))
            QCOMPARE(parameters->Resource, QStringLiteral("radio"));
    }

    // Views opened by uid, and the spawn command. QTest stores a plain string literal as a
    // QString, so these columns must be of that type, and "" becomes an empty string that is not
    // null.
    void commonViews_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("secondLanguage");
        QTest::addColumn<QByteArray>("target");
        // The view to open is sent twice, as resource and as originResource, while the view it was
        // opened from goes into spawnOriginResource.
        QTest::newRow("spawn: target twice") << int(RequestType::SPAWN_VIEW) << ""
                                             << ""
                                             << "radio"
                                             << "episode" << false
                                             << SessionPath
                + "/broadcast/common/spawnView?resource=episode"
                  "&spawnOriginResource=radio&originResource=episode";
        QTest::newRow("radio view") << int(RequestType::GET_RADIO_VIEW) << "radio"
                                    << "st-1"
                                    << ""
                                    << "" << false << SessionPath + "/broadcast/common/view/st-1?resource=radio";
        // Here the language comes from the settings ("de"), unlike the refresh and back addresses,
        // which always carry "en". The "?&" is expected as written.
        QTest::newRow("episode view: ?&") << int(RequestType::GET_EPISODE_VIEW) << "episode"
                                          << "ep-1"
                                          << ""
                                          << "" << false
                                          << SessionPath
                + "/broadcast/podcast/browse/HomeView/PodcastEpisodeList/"
                  "OneEpisode/ep-1?&mediaType=audio&primaryLanguage=de"
                  "&includeSublists=false";
        // With a second language in use, secondaryLanguage follows the primary one. This address
        // starts its query with a plain "?", unlike the episode view.
        QTest::newRow("podcast view, second language") << int(RequestType::GET_PODCAST_VIEW) << "podcast"
                                                       << "pc-1"
                                                       << ""
                                                       << "" << true
                                                       << SessionPath
                + "/broadcast/podcast/browse/HomeView/OnePodcast/pc-1?mediaType=audio"
                  "&primaryLanguage=de&secondaryLanguage=fr&includeSublists=false";
    }

    // Layout and orientation are the same for all rows, as these addresses carry no tile
    // parameters. The position is null because no view needs it.
    void commonViews()
    {
        QFETCH(int, kind);
        QFETCH(QString, resource);
        QFETCH(QString, uid);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, secondLanguage);
        applyContext(QStringLiteral("SpacedTiles"), true, secondLanguage);
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->Resource = resource;
        parameters->ItemUid = uid;
        parameters->SpawnFromResource = from;
        parameters->SpawnToResource = to;
        Tests::awaitTask(common(RequestType(kind), servers({server()}), geo({}, {}, {}), parameters));
        QTEST(onlyTarget(), "target");
    }

    // The commands are rows: each kind has its own, and a kind without one sends nothing.
    void everyCommonKindHasItsRow()
    {
        // Relies on the kinds being consecutive numbers from BACK to GET_PODCAST_VIEW. A kind
        // added between them is tested at once and needs a row of its own.
        for (int kind = int(RequestType::BACK); kind <= int(RequestType::GET_PODCAST_VIEW); ++kind) {
            const BroadcastCommonRequests::Row* row = BroadcastCommonRequests::RowOf(RequestType(kind));
            QVERIFY2(row, qPrintable(QString::number(kind)));
            QCOMPARE(int(row->kind), kind);
            // A row has a body builder exactly when it is a POST; one without the other fails
            // here.
            QCOMPARE(row->body != nullptr, row->method == Common::HttpRequestType::POST);
            // State updates are the one kind that runs on the record lane.
            QCOMPARE(row->onRecordLane, RequestType(kind) == RequestType::UPDATE_STATE);
        }
        QVERIFY(!BroadcastCommonRequests::RowOf(RequestType::UNKNOWN));
        // The number just past the last kind must give null, not a neighbouring row or a read
        // beyond the table.
        QVERIFY(!BroadcastCommonRequests::RowOf(RequestType(int(RequestType::GET_PODCAST_VIEW) + 1)));
    }

    // What the value encoders leave is encoded once on the way out; the server's own check
    // of the bytes it got must hold, and the target is exactly those bytes.
    void signedAsSent_data()
    {
        // Each uid goes into the path of the radio view, with the characters that tend to be
        // encoded twice, or not at all, between signing and sending.
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QByteArray>("target");
        const QByteArray view = SessionPath + "/broadcast/common/view/";
        QTest::newRow("bar") << "st|1" << view + "st%7C1?resource=radio";
        QTest::newRow("braces") << "st{1}" << view + "st%7B1%7D?resource=radio";
        // A percent sign that doesn't start a valid escape is data and becomes %25.
        QTest::newRow("bare percent") << "100%" << view + "100%25?resource=radio";
        // One hex digit is not enough for an escape, so "x%4" is sent as "x%254".
        QTest::newRow("percent before one hex digit") << "x%4" << view + "x%254?resource=radio";
        // A complete escape is left alone. Even changing c3 to C3 would alter the bytes that were
        // signed.
        QTest::newRow("lower-case escapes kept as written") << "a%c3%a4" << view + "a%c3%a4?resource=radio";
        QTest::newRow("quote, caret, backtick, angle brackets")
            << "a\"^`<>" << view + "a%22%5E%60%3C%3E?resource=radio";
        QTest::newRow("backslash and square brackets") << "a\\[1]" << view + "a%5C%5B1%5D?resource=radio";
        // The segments must not be resolved: "view/../st-1" would otherwise turn into
        // "common/st-1", a different address.
        QTest::newRow("dot segments kept") << "../st-1" << view + "../st-1?resource=radio";
        QTest::newRow("non-ASCII") << "ä" << view + "%C3%A4?resource=radio";
    }

    // The comparison with the column covers the bytes, and onlyTarget() turns a signature that
    // doesn't match them into the text "bad signature".
    void signedAsSent()
    {
        QFETCH(QString, uid);
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->Resource = QStringLiteral("radio");
        parameters->ItemUid = uid;
        const QString text = Tests::awaitTask(
            common(RequestType::GET_RADIO_VIEW, servers({server()}), geo({}, {}, {}), parameters));
        QCOMPARE(text.toUtf8(), AnswerText);
        QTEST(onlyTarget(), "target");
    }

    // Types without a back address or a refresh answer empty without a request.
    void commonUnsent_data()
    {
        // Pairs of kind and type for which there is no address to call.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("back, dashboard") << int(RequestType::BACK) << int(BroadcastType::DASHBOARD);
        QTest::newRow("back, episode") << int(RequestType::BACK) << int(BroadcastType::EPISODE);
        QTest::newRow("refresh, episode") << int(RequestType::REFRESH) << int(BroadcastType::EPISODE);
        QTest::newRow("refresh, unknown") << int(RequestType::REFRESH) << int(BroadcastType::UNKNOWN);
    }

    void commonUnsent()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->BroadcastType = BroadcastType(type);
        parameters->Resource = QStringLiteral("radio");
        const QString answer = Tests::awaitTask(
            common(RequestType(kind), servers({server()}), geo(QStringLiteral("de"), {}, {}), parameters));
        // A null and an empty string compare equal here. The text "no operation" from the
        // dispatcher would not, so a pair has to reach the real method to pass.
        QCOMPARE(answer, QStringLiteral(""));
        QVERIFY(m_server.requests().isEmpty());
    }

    void emptyServerListFailsUnsent_data()
    {
        // Three different kinds of command: a plain GET, a POST with a body, and the update that
        // runs on the record lane.
        QTest::addColumn<int>("kind");
        QTest::newRow("radio view") << int(RequestType::GET_RADIO_VIEW);
        QTest::newRow("favour") << int(RequestType::FAVOR);
        QTest::newRow("state") << int(RequestType::UPDATE_STATE);
    }

    void emptyServerListFailsUnsent()
    {
        QFETCH(int, kind);
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->BroadcastType = BroadcastType::RADIO;
        // The error has to be out_of_range; another type counts as a failure too. The country and
        // position are null, which must not raise an error of its own first.
        QVERIFY(failsWith<std::out_of_range>(common(RequestType(kind), servers({}), geo({}, {}, {}), parameters)));
        QVERIFY(m_server.requests().isEmpty());
    }

    // One row for each variant of an item request. As with the common table, the columns must keep
    // the order in which the lambda streams them, with the three context columns between divider
    // and target.
    void itemRequests_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("divider");
        addContextColumns();
        QTest::addColumn<QByteArray>("target");

        const auto row = [](const char* name, const char* op, const QString& country, const QString& path,
                            const QString& latitude, const QString& longitude, const QString& resource, int divider,
                            const Context& context, const QByteArray& target) {
            QTest::newRow(name) << QString::fromLatin1(op) << country << path << latitude << longitude << resource
                                << divider << context.layout << context.landscape << context.secondLanguage
                                << SessionPath + target;
        };
        const Context tiles;
        const Context list{QStringLiteral("List"), true, false};
        const Context portrait{QStringLiteral("SpacedTiles"), false, true};
        const QString de = QStringLiteral("de");
        const QString lat = QStringLiteral("52.52");
        const QString lon = QStringLiteral("13.40");
        // Shared by the radio view and radio search rows. The order of the parameters differs from
        // the refresh addresses above, and wma_minq does not occur there, so the two texts can't
        // be merged.
        const QByteArray filter = "mp3_minq=-1&aac_minq=-1&wma_minq=-1&perfect_cuts=0&recordability_min=unrestricted"
                                  "&stream_format=mp3,aac&stream_grouping=1&orderby=rank&orderdirection=desc";

        // The path is given without a slash at either end. A leading one and a trailing one are
        // added before the query starts.
        row("radio: path gets / and ?", "radio", de, QStringLiteral("broadcast/radio/browse/HomeView"), lat, lon,
            QStringLiteral("radio"), 4, tiles,
            "/broadcast/radio/browse/HomeView/?" + filter
                + "&country=DE&latitude=52.52&longitude=13.40&includeSublists=false&resource=radio"
                  "&originResource=radio&leftSideMode=none&tilemode=normal&tilecountdivider=4&landscape=true");
        // The resource stays "footer" while originResource becomes "radio". Unlike a refresh, this
        // view sends a divider of -1 as it is.
        row("radio: footer goes as radio origin, divider -1 kept", "radio", de,
            QStringLiteral("/broadcast/radio/browse/HomeView/"), lat, lon, QStringLiteral("footer"), -1, portrait,
            "/broadcast/radio/browse/HomeView/?" + filter
                + "&country=DE&latitude=52.52&longitude=13.40&includeSublists=false&resource=footer"
                  "&originResource=radio&leftSideMode=none&tilemode=normal&tilecountdivider=-1&landscape=false");
        // A path that already has a question mark is continued with &. The list layout drops
        // tilemode and tilecountdivider but, unlike a refresh, keeps landscape.
        row("radio: search path gets &, list layout", "radio", de, QStringLiteral("/broadcast/x?query=abc"), lat, lon,
            QStringLiteral("radio"), 4, list,
            "/broadcast/x?query=abc&" + filter
                + "&country=DE&latitude=52.52&longitude=13.40&includeSublists=false&resource=radio"
                  "&originResource=radio&leftSideMode=none&landscape=true");
        // The country is put in upper case and then encoded: "d e" becomes "D%20E". The percent
        // sign in "1%2" is encoded as well and gives "1%252", since position values are taken as
        // raw text.
        row("radio: geo values encoded", "radio", QStringLiteral("d e"), QStringLiteral("/a b/"),
            QStringLiteral("52,5 N&x"), QStringLiteral("1%2"), QStringLiteral("radio"), 4, list,
            "/a%20b/?" + filter
                + "&country=D%20E&latitude=52%2C5%20N%26x&longitude=1%252&includeSublists=false&resource=radio"
                  "&originResource=radio&leftSideMode=none&landscape=true");
        // The search text has to arrive from the caller already encoded. It is not encoded again,
        // which would turn %C3 into %25C3.
        row("radio search: resource twice, query kept encoded", "radio search", de, QStringLiteral("%C3%A4bc"), lat,
            lon, QStringLiteral("radio"), -1, tiles,
            "/broadcast/radio/browse/HomeView/SearchView/?" + filter
                + "&country=DE&latitude=52.52&longitude=13.40&query=%C3%A4bc&includeSublists=false&resource=radio"
                  "&originResource=radio");
        // The country and position are passed in but don't appear in the address.
        row("recording: ?& and no position", "recording", de, {}, lat, lon, {}, 2, tiles,
            "/broadcast/radio/browse/HomeView/recording?&includeSublists=false&tilemode=normal&tilecountdivider=2"
            "&landscape=true");
        // With no country in the address, a null country is accepted here, while other views fail
        // on it.
        row("recording, list layout", "recording", {}, {}, {}, {}, {}, 2, list,
            "/broadcast/radio/browse/HomeView/recording?&includeSublists=false&landscape=true");
        // The list name is taken as raw text. Its & must become %26, or the server would read the
        // name as "Rock " with a second parameter after it.
        row("create list", "create list", {}, QStringLiteral("Rock & Roll"), {}, {}, QStringLiteral("radio"), -1, tiles,
            "/broadcast/radio/favlists/new?name=Rock%20%26%20Roll&includeSublists=false&resource=radio");
        row("delete list", "delete list", {}, QStringLiteral("Jazz"), {}, {}, QStringLiteral("radio"), -1, tiles,
            "/broadcast/radio/favlists/delete?name=Jazz&includeSublists=false&resource=radio");
        row("rename list", "rename list", {}, QStringLiteral("Old"), QStringLiteral("New"), {}, QStringLiteral("radio"),
            -1, tiles, "/broadcast/radio/favlists/rename?new_name=New&name=Old&includeSublists=false&resource=radio");
        row("activate list", "activate list", {}, QStringLiteral("Jazz"), {}, {}, QStringLiteral("radio"), -1, tiles,
            "/broadcast/radio/favlists/activate?name=Jazz&includeSublists=false&resource=radio");
        // This address writes the flag as "True" with a capital, and sends the divider even for
        // the list layout.
        row("dashboard, landscape", "dashboard", de, {}, lat, lon, {}, 5, list,
            "/dashboard/start?landscape=True&tilecountdivider=5&country=DE&stream_grouping=1&stream_format=mp3,aac"
            "&mp3_minq=-1&aac_minq=-1&perfect_cuts=0&orderby=rank&orderdirection=desc&recordability_min=unrestricted"
            "&showBlacklistedStations=1&latitude=52.52&longitude=13.40&includeSublists=false&resource=dashboard");
        // The divider of -1 is sent here too, and the second language in the context leaves no
        // trace.
        row("dashboard, portrait", "dashboard", de, {}, lat, lon, {}, -1, portrait,
            "/dashboard/start?landscape=False&tilecountdivider=-1&country=DE&stream_grouping=1&stream_format=mp3,aac"
            "&mp3_minq=-1&aac_minq=-1&perfect_cuts=0&orderby=rank&orderdirection=desc&recordability_min=unrestricted"
            "&showBlacklistedStations=1&latitude=52.52&longitude=13.40&includeSublists=false&resource=dashboard");
        row("podcast: start path, tiles", "podcast", de, QStringLiteral("/broadcast/podcast/browse/HomeView/"), lat,
            lon, QStringLiteral("podcast"), 3, tiles,
            "/broadcast/podcast/browse/HomeView/?mediaType=audio&country=DE&latitude=52.52&longitude=13.40"
            "&primaryLanguage=de&includeSublists=false&resource=podcast&tilemode=normal&tilecountdivider=3"
            "&landscape=true");
        // The missing leading slash is added. A divider of -1 drops all the tile parameters,
        // landscape included, and the second language from the settings is appended after the
        // first.
        row("podcast: reload path, no divider, second language", "podcast", de,
            QStringLiteral("broadcast/podcast/browse/HomeView/"), lat, lon, QStringLiteral("podcast"), -1, portrait,
            "/broadcast/podcast/browse/HomeView/?mediaType=audio&country=DE&latitude=52.52&longitude=13.40"
            "&primaryLanguage=de&secondaryLanguage=fr&includeSublists=false&resource=podcast");
        // The position is passed but not sent, and "a%20b" stays as the caller encoded it.
        row("podcast search: ?& and no position", "podcast search", de, QStringLiteral("a%20b"), lat, lon,
            QStringLiteral("podcast"), -1, tiles,
            "/broadcast/podcast/browse/HomeView/SearchView/?&resource=podcast&primaryLanguage=de&mediaType=audio"
            "&query=a%20b&includeSublists=false");
        // Media type and language are fixed to "all" and "en", although the settings say "audio"
        // and "de" and a second language is in use.
        row("episode list: fixed media and language", "episode list", de, QStringLiteral("pc-9"), lat, lon, {}, -1,
            portrait,
            "/broadcast/podcast/PodcastEpisodeList?&podcastUID=pc-9&mediaType=all&primaryLanguage=en&country=DE"
            "&latitude=52.52&longitude=13.40&includeSublists=false&resource=subpodcast");
        // As a query value the uid has & and = escaped as well, unlike the same text in the path
        // of the pin row.
        row("episode list: structural uid", "episode list", de, QStringLiteral("&x=1#"), lat, lon, {}, -1, tiles,
            "/broadcast/podcast/PodcastEpisodeList?&podcastUID=%26x%3D1%23&mediaType=all&primaryLanguage=en"
            "&country=DE&latitude=52.52&longitude=13.40&includeSublists=false&resource=subpodcast");
        // The path is used without a trailing slash being added. The divider of 3 has no effect in
        // this address.
        row("single episode: path unchanged", "episode", de, QStringLiteral("/broadcast/podcast/ep/7"), lat, lon,
            QStringLiteral("episode"), 3, tiles,
            "/broadcast/podcast/ep/7?&mediaType=all&primaryLanguage=en&country=DE&latitude=52.52&longitude=13.40"
            "&includeSublists=false&resource=episode&originResource=subpodcast");
        // No query at all, so the time stamp is the first parameter and onlyTarget() removes its
        // question mark too.
        row("episode download", "episode download", {}, QStringLiteral("ep-7"), {}, {}, {}, -1, tiles,
            "/broadcastepisode/ep-7/episode");
    }

    // Runs one row through item(). The body isn't checked, as every call in this table is a GET.
    void itemRequests()
    {
        QFETCH(QString, op);
        QFETCH(QString, country);
        QFETCH(QString, path);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, resource);
        QFETCH(int, divider);
        QFETCH(QString, layout);
        QFETCH(bool, landscape);
        QFETCH(bool, secondLanguage);
        applyContext(layout, landscape, secondLanguage);
        const QString answer = Tests::awaitTask(item(op, country, path, latitude, longitude, resource, divider));
        QCOMPARE(answer.toUtf8(), AnswerText);
        QByteArray method;
        QTEST(onlyTarget(&method), "target");
        // This holds for creating, deleting, renaming and activating a list as well.
        QCOMPARE(method, QByteArray("GET"));
    }

    // A value that holds the URL's own separators arrives as one value.
    void structuralValueArrivesWhole()
    {
        // The table row with the same uid compares bytes; this test reads the query as a receiver
        // would. The position values are null and accepted.
        applyContext(QStringLiteral("List"), true, false);
        Tests::awaitTask(
            item(QStringLiteral("episode list"), QStringLiteral("de"), QStringLiteral("&x=1#"), {}, {}, {}, -1));
        const QByteArray target = onlyTarget();
        // The target begins its query with "?&", so the parsed text starts with an empty item,
        // which doesn't disturb the lookups below.
        const QUrlQuery query(QString::fromUtf8(target.mid(target.indexOf('?') + 1)));
        // Asking for all the values shows that the parameter occurs exactly once, and decoding
        // gives back the original text.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("podcastUID"), QUrl::FullyDecoded),
                 QStringList{QStringLiteral("&x=1#")});
        // With an unescaped & the uid would have split and produced a parameter named x.
        QVERIFY(!query.hasQueryItem(QStringLiteral("x")));
        QCOMPARE(query.queryItemValue(QStringLiteral("resource")), QStringLiteral("subpodcast"));
    }

    // The record reader asks for the same address as the episode to download, and logs.
    void podcastEpisodeRecord()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcastepisode/ep-7/episode"),
                                   QStringLiteral("browse-episode-download.json"));
        const auto episode = Tests::awaitTask(Api::BroadcastEpisode::PodcastRequests().GetPodcastEpisode(
            server(), QStringLiteral("sid-7"), QStringLiteral("ep-7")));
        QVERIFY(episode);
        QCOMPARE(episode->episodeUID, QStringLiteral("ep-7"));
        // Must be checked before the second call below, because onlyTarget() accepts exactly one
        // recorded request.
        QCOMPARE(onlyTarget(), SessionPath + "/broadcastepisode/ep-7/episode");
        // The log entry is the method name, a CRLF and then the start of the JSON text.
        QVERIFY(Tests::appLog().contains(QStringLiteral("GetPodcastEpisode\r\n{")));
        // Replaces the fixture for the same path with a default route. The reader must then give
        // back an empty result and not throw.
        m_server.answer(QStringLiteral("/3.0/sid-7/broadcastepisode/ep-7/episode"), HttpTestRoute{});
        QVERIFY(!Tests::awaitTask(Api::BroadcastEpisode::PodcastRequests().GetPodcastEpisode(
            server(), QStringLiteral("sid-7"), QStringLiteral("ep-7"))));
    }

    // Each row leaves out one value that its address can't do without. An empty path is given as
    // "", a missing country as QString().
    void missingValuesFailUnsent_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("path");
        QTest::newRow("radio, empty path") << "radio"
                                           << "de"
                                           << "";
        // QString() is null, whereas a "" literal would be stored as an empty string that is not
        // null, so the two can't be swapped without changing what is tested.
        QTest::newRow("radio, no country") << "radio" << QString() << "/a/";
        QTest::newRow("search, no country") << "radio search" << QString() << "abc";
        QTest::newRow("dashboard, no country") << "dashboard" << QString() << "";
        QTest::newRow("podcast, empty path") << "podcast"
                                             << "de"
                                             << "";
        QTest::newRow("episode list, no country") << "episode list" << QString() << "pc";
        QTest::newRow("single episode, no country") << "episode" << QString() << "/e";
    }

    // The error type and the empty request list belong together: the value has to be checked
    // before anything goes out, not after a server has refused it.
    void missingValuesFailUnsent()
    {
        QFETCH(QString, op);
        QFETCH(QString, country);
        QFETCH(QString, path);
        applyContext(QStringLiteral("List"), true, false);
        // A name that item() doesn't know would end without an error and so fail here instead of
        // passing unnoticed.
        QVERIFY(failsWith<std::invalid_argument>(item(op, country, path, {}, {}, QStringLiteral("radio"), -1)));
        QVERIFY(m_server.requests().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it;
// without that the meta-object code would be undefined at link time.
CORVANE_TEST_MAIN(TestBroadcastRequests)
#include "tst_BroadcastRequests.moc"
