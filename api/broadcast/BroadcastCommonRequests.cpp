/*
 * Builds and sends the requests that browse pages share, such as back, refresh, favour and pin,
 * all driven by one table. A row joins a request kind to its HTTP method, path, target function,
 * optional body function and the use made of the answer. Send runs a row in a fixed order: target,
 * body, full URL, then the call. Target functions may write to the caller's parameter record, and
 * one that returns no value stops the request before it is sent. The named operations at the end
 * supply only their kind and go through SendKind.
 */
#include "api/broadcast/BroadcastCommonRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/JsonBody.h"
#include "common/settings/ApplicationSettings.h"

#include <array>
#include <stdexcept>

namespace Corvane::Api::Broadcast {

using Common::BroadcastType;
using Common::HttpRequestSpace;
using Common::HttpRequestType;
using Common::RequestType;
using Types::Requests::CommonParameters;
using Parts = BroadcastRequestParts;
using Row = BroadcastCommonRequests::Row;
using Geo = BroadcastCommonRequests::Geo;

namespace {

// Returns a mutable reference, since a target function may change the parameter record.
template <typename R> R& commonRecord(const std::shared_ptr<R>& record)
{
    if (!record)
        throw std::invalid_argument("a browse request needs its session records and parameters");
    return *record;
}

// Asks the settings on each call rather than keeping a copy here.
QString mediaType() { return Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType()); }

// The targets: the row's path followed by the values of the record.

std::optional<QString> withResource(const BroadcastCommonRequests&, const char* path, CommonParameters& p, const Geo&)
{
    // The value is appended directly, so the path of every row that uses this function has to end
    // with "resource=".
    return QLatin1String(path) + Parts::QueryValue(p.Resource);
}

// The favour lists are radio lists, whatever the caller's record said.
std::optional<QString> withRadioResource(const BroadcastCommonRequests& self, const char* path, CommonParameters& p,
                                         const Geo& geo)
{
    // Written into the record itself, so favourListBody, which runs after the target, sends
    // "radio" too. The caller's shared record keeps the new value afterwards.
    p.Resource = QStringLiteral("radio");
    return withResource(self, path, p, geo);
}

std::optional<QString> withItemAndResource(const BroadcastCommonRequests&, const char* path, CommonParameters& p,
                                           const Geo&)
{
    // The item id completes the path, so these rows' paths end with a slash and the query is
    // opened here.
    return QLatin1String(path) + Parts::PathValue(p.ItemId) + QStringLiteral("?includeSublists=false&resource=")
        + Parts::QueryValue(p.Resource);
}

std::optional<QString> withItemAndState(const BroadcastCommonRequests&, const char* path, CommonParameters& p,
                                        const Geo&)
{
    // Same shape as the pin targets, but the query carries the new state and no resource.
    return QLatin1String(path) + Parts::PathValue(p.ItemId) + QStringLiteral("?includeSublists=false&new_state=")
        + Parts::QueryValue(p.NewState);
}

std::optional<QString> withUidAndResource(const BroadcastCommonRequests&, const char* path, CommonParameters& p,
                                          const Geo&)
{
    // Addresses the item by its ItemUid, where the pin and state targets use ItemId.
    return QLatin1String(path) + Parts::PathValue(p.ItemUid) + QStringLiteral("?resource=")
        + Parts::QueryValue(p.Resource);
}

// For a request whose values all travel in the body, as with the recording update.
std::optional<QString> pathOnly(const BroadcastCommonRequests&, const char* path, CommonParameters&, const Geo&)
{
    return QLatin1String(path);
}

std::optional<QString> backTarget(const BroadcastCommonRequests&, const char* path, CommonParameters& p, const Geo&)
{
    // The row's path already opens the query with includeSublists, so whatever is added here
    // begins with "&". The podcast form fixes the primary language to en, while the single views
    // take theirs from LanguagePart.
    if (p.BroadcastType == BroadcastType::RADIO)
        return QLatin1String(path) + QStringLiteral("&resource=") + Parts::QueryValue(p.Resource);
    if (p.BroadcastType == BroadcastType::PODCAST)
        return QLatin1String(path) + QStringLiteral("&primaryLanguage=en&mediaType=") + mediaType()
            + QStringLiteral("&resource=") + Parts::QueryValue(p.Resource);
    // No back address exists for the other types: nothing to ask the server.
    return std::nullopt;
}

std::optional<QString> spawnTarget(const BroadcastCommonRequests&, const char* path, CommonParameters& p, const Geo&)
{
    // The destination goes out twice, as resource and as originResource. Spawning from "podcast"
    // to "radio" gives resource=radio&spawnOriginResource=podcast&originResource=radio.
    const QString to = Parts::QueryValue(p.SpawnToResource);
    return QLatin1String(path) + to + QStringLiteral("&spawnOriginResource=") + Parts::QueryValue(p.SpawnFromResource)
        + QStringLiteral("&originResource=") + to;
}

// The single episode's query starts "?&mediaType=", the single podcast's "?mediaType=".
std::optional<QString> episodeViewTarget(const BroadcastCommonRequests&, const char* path, CommonParameters& p,
                                         const Geo&)
{
    return QLatin1String(path) + Parts::PathValue(p.ItemUid) + QStringLiteral("?&mediaType=") + mediaType()
        + Parts::LanguagePart(false) + QStringLiteral("&includeSublists=false");
}

std::optional<QString> podcastViewTarget(const BroadcastCommonRequests&, const char* path, CommonParameters& p,
                                         const Geo&)
{
    return QLatin1String(path) + Parts::PathValue(p.ItemUid) + QStringLiteral("?mediaType=") + mediaType()
        + Parts::LanguagePart(false) + QStringLiteral("&includeSublists=false");
}

// The bodies.

QString favourBody(const CommonParameters& p)
{
    // The resource is sent both here and in the URL, where withResource puts it.
    return Requests::JsonBody().text("resource", p.Resource).text("items", p.ItemId).toString();
}

// A station leaves the list named by the new state; other items only their favour mark.
QString unfavourBody(const CommonParameters& p)
{
    Requests::JsonBody body;
    body.text("resource", p.Resource).text("items", p.ItemId);
    if (p.BroadcastType == BroadcastType::RADIO)
        body.text("targetList", p.NewState);
    return body.toString();
}

// Both rows that use this body also use withRadioResource, so the resource has already been set to
// "radio" when it is read here.
QString favourListBody(const CommonParameters& p)
{
    return Requests::JsonBody().text("items", p.ItemId).text("resource", p.Resource).toString();
}

QString recordingBody(const CommonParameters& p)
{
    // Only a missing list is an error; an empty one passes and is sent as it is. The throw comes
    // before any network call, because Send builds the body first.
    if (!p.StringItems)
        throw std::invalid_argument("a recording update needs its list of stations");
    Requests::JsonBody body;
    body.textArray("recording", *p.StringItems);
    // An empty resource is left out of this body, whereas the favour bodies add it in every case.
    if (!p.Resource.isEmpty())
        body.text("resource", p.Resource);
    return body.toString();
}

} // namespace

bool BroadcastCommonRequests::Row::converts(BroadcastType type) const
{
    switch (answer) {
    case AnswerUse::Dropped: return false;
    case AnswerUse::Converted: return true;
    // Used by back and refresh. These are the same two types for which their target functions
    // return a value, so for any other type nothing is sent and nothing is converted. A new type
    // has to be added in both places.
    case AnswerUse::ConvertedForRadioOrPodcast: return type == BroadcastType::RADIO || type == BroadcastType::PODCAST;
    // Used by next and previous, whose target does not depend on the type. For a podcast the
    // request therefore still goes out, but its answer is not converted.
    case AnswerUse::ConvertedForRadioOrEpisode: return type == BroadcastType::RADIO || type == BroadcastType::EPISODE;
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new enumerator is not handled.
    return false;
}

// Null tells the caller that the kind has no request. The table is static, so a returned row can
// be held across an await.
const BroadcastCommonRequests::Row* BroadcastCommonRequests::RowOf(RequestType kind)
{
    constexpr auto GET = HttpRequestType::GET;
    constexpr auto POST = HttpRequestType::POST;
    using enum AnswerUse;
    // Columns: kind, method, whether the record chooses the request space, path, target, body, use
    // of the answer. The GET rows have no body function and the POST rows all have one. The array
    // size must equal the number of rows: a larger one would add zeroed rows with a null target.
    static const std::array<Row, 18> rows{{
        {RequestType::BACK, GET, false, "/broadcast/common/back?includeSublists=false", backTarget, nullptr,
         ConvertedForRadioOrPodcast},
        {RequestType::REFRESH, GET, false, "", RefreshTarget, nullptr, ConvertedForRadioOrPodcast},
        {RequestType::NAVIGATE_NEXT, GET, false, "/broadcast/common/next?resource=", withResource, nullptr,
         ConvertedForRadioOrEpisode},
        {RequestType::NAVIGATE_PREVIOUS, GET, false, "/broadcast/common/previous?resource=", withResource, nullptr,
         ConvertedForRadioOrEpisode},
        {RequestType::FAVOR, POST, false, "/broadcast/common/favor?resource=", withResource, favourBody, Dropped},
        {RequestType::UNFAVOR, POST, false, "/broadcast/common/unfavor?resource=", withResource, unfavourBody, Dropped},
        {RequestType::SET_LIST_AS_FAVOR, POST, false,
         "/broadcast/common/favor?includeSublists=false&resource=", withRadioResource, favourListBody, Dropped},
        {RequestType::SET_LIST_AS_UNFAVOR, POST, false,
         "/broadcast/common/unfavor?includeSublists=false&resource=", withRadioResource, favourListBody, Dropped},
        {RequestType::PIN_TO_HOME, GET, false, "/broadcast/common/pin/", withItemAndResource, nullptr, Dropped},
        {RequestType::UNPIN_FROM_HOME, GET, false, "/broadcast/common/unpin/", withItemAndResource, nullptr, Dropped},
        {RequestType::PIN_TO_HOME_ALL_PAGE, GET, false,
         "/broadcast/common/pin/?includeSublists=false&resource=", withResource, nullptr, Dropped},
        {RequestType::UNPIN_FROM_HOME_ALL_PAGE, GET, false,
         "/broadcast/common/unpin/?includeSublists=false&resource=", withResource, nullptr, Dropped},
        {RequestType::UPDATE_STATE, GET, true, "/broadcast/common/update_state/", withItemAndState, nullptr, Dropped},
        {RequestType::UPDATE_RECORDING, POST, false, "/broadcast/radio/update_recording", pathOnly, recordingBody,
         Dropped},
        {RequestType::SPAWN_VIEW, GET, false, "/broadcast/common/spawnView?resource=", spawnTarget, nullptr, Converted},
        {RequestType::GET_RADIO_VIEW, GET, false, "/broadcast/common/view/", withUidAndResource, nullptr, Converted},
        {RequestType::GET_EPISODE_VIEW, GET, false, BASE_SINGLE_EPISODE_VIEW_PATH, episodeViewTarget, nullptr,
         Converted},
        {RequestType::GET_PODCAST_VIEW, GET, false, BASE_SINGLE_PODCAST_VIEW_PATH, podcastViewTarget, nullptr,
         Converted},
    }};
    for (const Row& row : rows) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

QCoro::Task<QString> BroadcastCommonRequests::Send(const Row& row, Servers servers, Session session, Geo geo,
                                                   Parameters parameters) const
{
    auto& p = commonRecord(parameters);
    // Must run before the body is built, because the target may change the resource that the body
    // reads.
    const std::optional<QString> target = row.target(*this, row.path, p, geo);
    // Leaves before the server and session records are looked at, so a back request of a type
    // without a target returns an empty text even if those are null.
    if (!target)
        co_return QStringLiteral("");
    QString body = row.body ? row.body(p) : QString();
    const QString server = Parts::FirstServer(commonRecord(servers).server);
    QString url = Parts::SessionPrefix(server, commonRecord(session).session_id) + *target;
    // Only UPDATE_STATE sets this flag; for the other rows the record's RequestSpace is ignored.
    const HttpRequestSpace space = row.onRecordLane ? p.RequestSpace : HttpRequestSpace::REGULAR;
    co_return co_await Parts::Send(space, row.method, std::move(url), server, std::move(body));
}

// The kind must have a row, since the result of RowOf is dereferenced directly. Each operation
// defined below names a kind from the table.
QCoro::Task<QString> BroadcastCommonRequests::SendKind(RequestType kind, Servers servers, Session session, Geo geo,
                                                       Parameters parameters) const
{
    co_return co_await Send(*RowOf(kind), std::move(servers), std::move(session), std::move(geo),
                            std::move(parameters));
}

// The path argument is unused and the row's path is empty, because the two refresh addresses
// differ from the start. Geo data is required only here, and only for these two types; the other
// requests work with a null geo record.
std::optional<QString> BroadcastCommonRequests::RefreshTarget(const BroadcastCommonRequests& self, const char*,
                                                              CommonParameters& p, const Geo& geo)
{
    if (p.BroadcastType == BroadcastType::RADIO)
        return self.RefreshRadio(p, commonRecord(geo));
    if (p.BroadcastType == BroadcastType::PODCAST)
        return RefreshPodcast(p, commonRecord(geo));
    return std::nullopt;
}

QString BroadcastCommonRequests::RefreshRadio(const CommonParameters& p, const Types::Session::GeoDataModel& g) const
{
    // Each part brings its own leading "&", so the query starts "?&stream_format=". TilePart is
    // appended without a name here and has to supply the whole part itself.
    return QStringLiteral("/broadcast/radio/browse/refresh?") + QStringLiteral("&stream_format=") + stream_format
        + QStringLiteral("&mp3_minq=") + mp3_minq + QStringLiteral("&aac_minq=") + aac_minq
        + QStringLiteral("&perfect_cuts=") + perfect_cuts + QStringLiteral("&recordability_min=") + recordability_min
        + QStringLiteral("&stream_grouping=") + stream_grouping + QStringLiteral("&orderby=") + orderby
        + QStringLiteral("&orderdirection=") + orderdirection + QStringLiteral("&country=")
        + Parts::Country(g.country_code) + QStringLiteral("&latitude=") + Parts::GeoValue(g.latitude)
        + QStringLiteral("&longitude=") + Parts::GeoValue(g.longitude) + Parts::TilePart(p.TileCountDivider)
        + QStringLiteral("&resource=") + Parts::QueryValue(p.Resource) + QStringLiteral("&includeSublists=false");
}

QString BroadcastCommonRequests::RefreshPodcast(const CommonParameters& p, const Types::Session::GeoDataModel& g)
{
    // Unlike the radio refresh this sends neither country nor stream filters, and the primary
    // language is fixed to en.
    return QStringLiteral("/broadcast/podcast/browse/refresh?") + QStringLiteral("&mediaType=") + mediaType()
        + QStringLiteral("&primaryLanguage=en") + QStringLiteral("&latitude=") + Parts::GeoValue(g.latitude)
        + QStringLiteral("&longitude=") + Parts::GeoValue(g.longitude) + Parts::TilePart(p.TileCountDivider)
        + QStringLiteral("&resource=") + Parts::QueryValue(p.Resource) + QStringLiteral("&includeSublists=false");
}

// The generated functions are not coroutines themselves: they move their arguments into SendKind,
// whose frame then owns them, and return its task.
#define CORVANE_COMMON_OPERATION(Name, Kind)                                                                           \
    QCoro::Task<QString> BroadcastCommonRequests::Name(Servers servers, Session session, Geo geo,                      \
                                                       Parameters parameters) const                                    \
    {                                                                                                                  \
        return SendKind(RequestType::Kind, std::move(servers), std::move(session), std::move(geo),                     \
                        std::move(parameters));                                                                        \
    }

// A new operation needs three things: its declaration in the class, a line here and a row in RowOf
// for its kind.
CORVANE_COMMON_OPERATION(NavigateBack, BACK)
CORVANE_COMMON_OPERATION(Refresh, REFRESH)
CORVANE_COMMON_OPERATION(NavigateNext, NAVIGATE_NEXT)
CORVANE_COMMON_OPERATION(NavigatePrevious, NAVIGATE_PREVIOUS)
CORVANE_COMMON_OPERATION(Favor, FAVOR)
CORVANE_COMMON_OPERATION(Unfavor, UNFAVOR)
CORVANE_COMMON_OPERATION(SetListAsFavor, SET_LIST_AS_FAVOR)
CORVANE_COMMON_OPERATION(SetListAsUnfavor, SET_LIST_AS_UNFAVOR)
CORVANE_COMMON_OPERATION(PinToHome, PIN_TO_HOME)
CORVANE_COMMON_OPERATION(UnpinFromHome, UNPIN_FROM_HOME)
CORVANE_COMMON_OPERATION(PinToHomeAllPage, PIN_TO_HOME_ALL_PAGE)
CORVANE_COMMON_OPERATION(UnpinFromHomeAllPage, UNPIN_FROM_HOME_ALL_PAGE)
CORVANE_COMMON_OPERATION(UpdateState, UPDATE_STATE)
CORVANE_COMMON_OPERATION(UpdateRecording, UPDATE_RECORDING)
CORVANE_COMMON_OPERATION(SpawnView, SPAWN_VIEW)
CORVANE_COMMON_OPERATION(GetRadioView, GET_RADIO_VIEW)
CORVANE_COMMON_OPERATION(GetEpisodeView, GET_EPISODE_VIEW)
CORVANE_COMMON_OPERATION(GetPodcastView, GET_PODCAST_VIEW)

#undef CORVANE_COMMON_OPERATION

} // namespace Corvane::Api::Broadcast
