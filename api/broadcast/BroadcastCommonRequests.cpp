#include "api/broadcast/BroadcastCommonRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/JsonBody.h"
#include "common/settings/ApplicationSettings.h"

#include <stdexcept>

namespace Corvane::Api::Broadcast {

using Common::BroadcastType;
using Common::HttpRequestSpace;
using Common::HttpRequestType;
using Parts = BroadcastRequestParts;

namespace {

template <typename R> R& commonRecord(const std::shared_ptr<R>& record)
{
    if (!record)
        throw std::invalid_argument("a browse request needs its session records and parameters");
    return *record;
}

} // namespace

QCoro::Task<QString> BroadcastCommonRequests::Get(const Servers& servers, const Session& session, QString pathAndQuery)
{
    const QString server = Parts::FirstServer(commonRecord(servers).server);
    QString url = Parts::SessionPrefix(server, commonRecord(session).session_id) + pathAndQuery;
    co_return co_await Parts::Send(HttpRequestSpace::REGULAR, HttpRequestType::GET, std::move(url), server);
}

QCoro::Task<QString> BroadcastCommonRequests::Post(const Servers& servers, const Session& session, QString pathAndQuery,
                                                   QString body)
{
    const QString server = Parts::FirstServer(commonRecord(servers).server);
    QString url = Parts::SessionPrefix(server, commonRecord(session).session_id) + pathAndQuery;
    co_return co_await Parts::Send(HttpRequestSpace::REGULAR, HttpRequestType::POST, std::move(url), server,
                                   std::move(body));
}

QCoro::Task<QString> BroadcastCommonRequests::NavigateBack(Servers servers, Session session, Geo,
                                                           Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    QString query;
    if (p.BroadcastType == BroadcastType::RADIO) {
        query = QStringLiteral("/broadcast/common/back?includeSublists=false&resource=")
            + Parts::QueryValue(p.Resource);
    } else if (p.BroadcastType == BroadcastType::PODCAST) {
        query = QStringLiteral("/broadcast/common/back?includeSublists=false&primaryLanguage=en&mediaType=")
            + Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType()) + QStringLiteral("&resource=")
            + Parts::QueryValue(p.Resource);
    } else {
        // No back address exists for the other types: nothing to ask the server.
        co_return QStringLiteral("");
    }
    co_return co_await Get(servers, session, std::move(query));
}

QCoro::Task<QString> BroadcastCommonRequests::Refresh(Servers servers, Session session, Geo geo,
                                                      Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    if (p.BroadcastType == BroadcastType::RADIO)
        co_return co_await RefreshRadio(servers, session, geo, parameters);
    if (p.BroadcastType == BroadcastType::PODCAST)
        co_return co_await RefreshPodcast(servers, session, geo, parameters);
    co_return QStringLiteral("");
}

QCoro::Task<QString> BroadcastCommonRequests::RefreshRadio(Servers servers, Session session, Geo geo,
                                                           Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    const auto& g = commonRecord(geo);
    QString query = QStringLiteral("/broadcast/radio/browse/refresh?") + QStringLiteral("&stream_format=")
        + stream_format + QStringLiteral("&mp3_minq=") + mp3_minq + QStringLiteral("&aac_minq=") + aac_minq
        + QStringLiteral("&perfect_cuts=") + perfect_cuts + QStringLiteral("&recordability_min=") + recordability_min
        + QStringLiteral("&stream_grouping=") + stream_grouping + QStringLiteral("&orderby=") + orderby
        + QStringLiteral("&orderdirection=") + orderdirection + QStringLiteral("&country=")
        + Parts::Country(g.country_code) + QStringLiteral("&latitude=") + Parts::GeoValue(g.latitude)
        + QStringLiteral("&longitude=") + Parts::GeoValue(g.longitude) + Parts::TilePart(p.TileCountDivider)
        + QStringLiteral("&resource=") + Parts::QueryValue(p.Resource) + QStringLiteral("&includeSublists=false");
    co_return co_await Get(servers, session, std::move(query));
}

QCoro::Task<QString> BroadcastCommonRequests::RefreshPodcast(Servers servers, Session session, Geo geo,
                                                             Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    const auto& g = commonRecord(geo);
    QString query = QStringLiteral("/broadcast/podcast/browse/refresh?") + QStringLiteral("&mediaType=")
        + Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType()) + QStringLiteral("&primaryLanguage=en")
        + QStringLiteral("&latitude=") + Parts::GeoValue(g.latitude) + QStringLiteral("&longitude=")
        + Parts::GeoValue(g.longitude) + Parts::TilePart(p.TileCountDivider) + QStringLiteral("&resource=")
        + Parts::QueryValue(p.Resource) + QStringLiteral("&includeSublists=false");
    co_return co_await Get(servers, session, std::move(query));
}

QCoro::Task<QString> BroadcastCommonRequests::NavigateNext(Servers servers, Session session, Geo,
                                                           Parameters parameters) const
{
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/next?resource=")
                               + Parts::QueryValue(commonRecord(parameters).Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::NavigatePrevious(Servers servers, Session session, Geo,
                                                               Parameters parameters) const
{
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/previous?resource=")
                               + Parts::QueryValue(commonRecord(parameters).Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::Favor(Servers servers, Session session, Geo, Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    QString body = Requests::JsonBody().text("resource", p.Resource).text("items", p.ItemId).toString();
    co_return co_await Post(servers, session,
                            QStringLiteral("/broadcast/common/favor?resource=") + Parts::QueryValue(p.Resource),
                            std::move(body));
}

QCoro::Task<QString> BroadcastCommonRequests::Unfavor(Servers servers, Session session, Geo,
                                                      Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    Requests::JsonBody body;
    body.text("resource", p.Resource).text("items", p.ItemId);
    if (p.BroadcastType == BroadcastType::RADIO)
        body.text("targetList", p.NewState);
    co_return co_await Post(servers, session,
                            QStringLiteral("/broadcast/common/unfavor?resource=") + Parts::QueryValue(p.Resource),
                            body.toString());
}

QCoro::Task<QString> BroadcastCommonRequests::SetListAsFavor(Servers servers, Session session, Geo,
                                                             Parameters parameters) const
{
    auto& p = commonRecord(parameters);
    p.Resource = QStringLiteral("radio");
    QString body = Requests::JsonBody().text("items", p.ItemId).text("resource", p.Resource).toString();
    co_return co_await Post(servers, session,
                            QStringLiteral("/broadcast/common/favor?includeSublists=false&resource=")
                                + Parts::QueryValue(p.Resource),
                            std::move(body));
}

QCoro::Task<QString> BroadcastCommonRequests::SetListAsUnfavor(Servers servers, Session session, Geo,
                                                               Parameters parameters) const
{
    auto& p = commonRecord(parameters);
    p.Resource = QStringLiteral("radio");
    QString body = Requests::JsonBody().text("items", p.ItemId).text("resource", p.Resource).toString();
    co_return co_await Post(servers, session,
                            QStringLiteral("/broadcast/common/unfavor?includeSublists=false&resource=")
                                + Parts::QueryValue(p.Resource),
                            std::move(body));
}

QCoro::Task<QString> BroadcastCommonRequests::PinToHome(Servers servers, Session session, Geo,
                                                        Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/pin/") + Parts::PathValue(p.ItemId)
                               + QStringLiteral("?includeSublists=false&resource=") + Parts::QueryValue(p.Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::UnpinFromHome(Servers servers, Session session, Geo,
                                                            Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/unpin/") + Parts::PathValue(p.ItemId)
                               + QStringLiteral("?includeSublists=false&resource=") + Parts::QueryValue(p.Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::PinToHomeAllPage(Servers servers, Session session, Geo,
                                                               Parameters parameters) const
{
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/pin/?includeSublists=false&resource=")
                               + Parts::QueryValue(commonRecord(parameters).Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::UnpinFromHomeAllPage(Servers servers, Session session, Geo,
                                                                   Parameters parameters) const
{
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/unpin/?includeSublists=false&resource=")
                               + Parts::QueryValue(commonRecord(parameters).Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::UpdateState(Servers servers, Session session, Geo,
                                                          Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    const QString server = Parts::FirstServer(commonRecord(servers).server);
    QString url = Parts::SessionPrefix(server, commonRecord(session).session_id)
        + QStringLiteral("/broadcast/common/update_state/") + Parts::PathValue(p.ItemId)
        + QStringLiteral("?includeSublists=false&new_state=") + Parts::QueryValue(p.NewState);
    co_return co_await Parts::Send(p.RequestSpace, HttpRequestType::GET, std::move(url), server);
}

QCoro::Task<QString> BroadcastCommonRequests::UpdateRecording(Servers servers, Session session, Geo,
                                                              Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    if (!p.StringItems)
        throw std::invalid_argument("a recording update needs its list of stations");
    Requests::JsonBody body;
    body.textArray("recording", *p.StringItems);
    if (!p.Resource.isEmpty())
        body.text("resource", p.Resource);
    co_return co_await Post(servers, session, QStringLiteral("/broadcast/radio/update_recording"), body.toString());
}

QCoro::Task<QString> BroadcastCommonRequests::SpawnView(Servers servers, Session session, Geo,
                                                        Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    const QString to = Parts::QueryValue(p.SpawnToResource);
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/spawnView?resource=") + to
                               + QStringLiteral("&spawnOriginResource=") + Parts::QueryValue(p.SpawnFromResource)
                               + QStringLiteral("&originResource=") + to);
}

QCoro::Task<QString> BroadcastCommonRequests::GetRadioView(Servers servers, Session session, Geo,
                                                           Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    co_return co_await Get(servers, session,
                           QStringLiteral("/broadcast/common/view/") + Parts::PathValue(p.ItemUid)
                               + QStringLiteral("?resource=") + Parts::QueryValue(p.Resource));
}

QCoro::Task<QString> BroadcastCommonRequests::GetEpisodeView(Servers servers, Session session, Geo,
                                                             Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    co_return co_await Get(servers, session,
                           QLatin1String(BASE_SINGLE_EPISODE_VIEW_PATH) + Parts::PathValue(p.ItemUid)
                               + QStringLiteral("?&mediaType=")
                               + Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType())
                               + Parts::LanguagePart(false) + QStringLiteral("&includeSublists=false"));
}

QCoro::Task<QString> BroadcastCommonRequests::GetPodcastView(Servers servers, Session session, Geo,
                                                             Parameters parameters) const
{
    const auto& p = commonRecord(parameters);
    co_return co_await Get(servers, session,
                           QLatin1String(BASE_SINGLE_PODCAST_VIEW_PATH) + Parts::PathValue(p.ItemUid)
                               + QStringLiteral("?mediaType=")
                               + Parts::QueryValue(Common::ApplicationSettings::PodcastMediaType())
                               + Parts::LanguagePart(false) + QStringLiteral("&includeSublists=false"));
}

} // namespace Corvane::Api::Broadcast
