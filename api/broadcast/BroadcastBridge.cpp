#include "api/broadcast/BroadcastBridge.h"

#include "api/broadcast/BroadcastCommonRequests.h"
#include "api/broadcast/BroadcastFactory.h"
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/broadcast/dashboard/BroadcastDashboardRequests.h"
#include "api/broadcast/episode/BroadcastEpisodeRequests.h"
#include "api/broadcast/podcast/BroadcastPodcastRequests.h"
#include "api/broadcast/radio/BroadcastRadioRequests.h"

#include <optional>
#include <stdexcept>

namespace Corvane::Api::Broadcast {

using Common::BroadcastType;
using Common::RequestType;

namespace {

enum class ItemBuilder {
    None,
    Dashboard,
    Radio,
    Recording,
    Podcast,
    RadioSearch,
    PodcastSearch,
    EpisodeList,
    EpisodeSingle,
    EpisodeDownload
};

ItemBuilder itemBuilderFor(const QString& commandType, const QString& broadcastType)
{
    if (commandType == u"dashboard")
        return ItemBuilder::Dashboard;
    if (commandType == u"radio")
        return ItemBuilder::Radio;
    if (commandType == u"recording_radio")
        return ItemBuilder::Recording;
    if (commandType == u"podcast")
        return ItemBuilder::Podcast;
    if (commandType == u"search") {
        if (broadcastType == u"radio")
            return ItemBuilder::RadioSearch;
        if (broadcastType == u"podcast")
            return ItemBuilder::PodcastSearch;
        return ItemBuilder::None;
    }
    if (commandType == u"episode_list_view")
        return ItemBuilder::EpisodeList;
    if (commandType == u"episode_single_view")
        return ItemBuilder::EpisodeSingle;
    if (commandType == u"episode_download")
        return ItemBuilder::EpisodeDownload;
    return ItemBuilder::None;
}

template <typename R> const R& bridgeRecord(const std::shared_ptr<R>& record)
{
    if (!record)
        throw std::invalid_argument("a browse request needs its session records and parameters");
    return *record;
}

} // namespace

QCoro::Task<BroadcastBridge::Answer> BroadcastBridge::SendRequest(Geo geoData, Servers discoveredServers,
                                                                  Session sessionData, QString navigationUrl,
                                                                  QString commandType, QString broadcastType,
                                                                  QString resourceType, qint32 tileCountDivider) const
{
    const ItemBuilder builder = itemBuilderFor(commandType, broadcastType);
    if (builder == ItemBuilder::None)
        co_return std::make_shared<Types::Base::BroadcastAnswer>();

    const QString server = BroadcastRequestParts::FirstServer(bridgeRecord(discoveredServers).server);
    const QString sessionId = bridgeRecord(sessionData).session_id;
    const auto& geo = bridgeRecord(geoData);
    const QString& country = geo.country_code;
    const QString& latitude = geo.latitude;
    const QString& longitude = geo.longitude;

    QString text;
    switch (builder) {
    case ItemBuilder::Dashboard:
        text = co_await Dashboard::BroadcastDashboardRequests().GetHomeViewData(sessionId, server, tileCountDivider,
                                                                                country, latitude, longitude);
        break;
    case ItemBuilder::Radio:
        text = co_await Radio::BroadcastRadioRequests().GetHomeViewData(
            sessionId, server, country, navigationUrl, latitude, longitude, resourceType, tileCountDivider);
        break;
    case ItemBuilder::Recording:
        text = co_await Radio::BroadcastRadioRequests().GetRecordingViewData(sessionId, server, country, latitude,
                                                                             longitude, tileCountDivider);
        break;
    case ItemBuilder::Podcast:
        text = co_await Podcast::BroadcastPodcastRequests().GetViewData(
            sessionId, server, country, navigationUrl, latitude, longitude, resourceType, tileCountDivider);
        break;
    case ItemBuilder::RadioSearch:
        text = co_await Radio::BroadcastRadioRequests().SearchView(sessionId, server, country, navigationUrl, latitude,
                                                                   longitude, resourceType);
        break;
    case ItemBuilder::PodcastSearch:
        text = co_await Podcast::BroadcastPodcastRequests().SearchView(sessionId, server, country, navigationUrl,
                                                                       latitude, longitude, resourceType);
        break;
    case ItemBuilder::EpisodeList:
        text = co_await Episode::BroadcastEpisodeRequests().GetEpisodeList(sessionId, server, country, navigationUrl,
                                                                           latitude, longitude);
        break;
    case ItemBuilder::EpisodeSingle:
        text = co_await Episode::BroadcastEpisodeRequests().GetEpisodeSingleView(
            sessionId, server, country, navigationUrl, latitude, longitude, resourceType, tileCountDivider);
        break;
    case ItemBuilder::EpisodeDownload:
        text = co_await Episode::BroadcastEpisodeRequests().GetEpisodeForDownload(sessionId, server, country,
                                                                                  navigationUrl, latitude, longitude);
        break;
    case ItemBuilder::None: break;
    }
    co_return BroadcastFactory().GetBroadcastAnswer(text, server, false);
}

QCoro::Task<BroadcastBridge::Answer> BroadcastBridge::SendCommonRequest(Servers discoveredServers, Session sessionData,
                                                                        Geo geoData, Parameters commonParameters) const
{
    const BroadcastCommonRequests requests;
    const auto& p = bridgeRecord(commonParameters);
    const BroadcastType type = p.BroadcastType;
    const bool radioOrPodcast = type == BroadcastType::RADIO || type == BroadcastType::PODCAST;
    const bool radioOrEpisode = type == BroadcastType::RADIO || type == BroadcastType::EPISODE;

    std::optional<QString> text;
    bool convert = false;
    auto& s = discoveredServers;
    auto& sd = sessionData;
    auto& g = geoData;
    auto& c = commonParameters;
    switch (p.RequestType) {
    case RequestType::BACK:
        text = co_await requests.NavigateBack(s, sd, g, c);
        convert = radioOrPodcast;
        break;
    case RequestType::REFRESH:
        text = co_await requests.Refresh(s, sd, g, c);
        convert = radioOrPodcast;
        break;
    case RequestType::NAVIGATE_NEXT:
        text = co_await requests.NavigateNext(s, sd, g, c);
        convert = radioOrEpisode;
        break;
    case RequestType::NAVIGATE_PREVIOUS:
        text = co_await requests.NavigatePrevious(s, sd, g, c);
        convert = radioOrEpisode;
        break;
    case RequestType::FAVOR: text = co_await requests.Favor(s, sd, g, c); break;
    case RequestType::UNFAVOR: text = co_await requests.Unfavor(s, sd, g, c); break;
    case RequestType::SET_LIST_AS_FAVOR: text = co_await requests.SetListAsFavor(s, sd, g, c); break;
    case RequestType::SET_LIST_AS_UNFAVOR: text = co_await requests.SetListAsUnfavor(s, sd, g, c); break;
    case RequestType::PIN_TO_HOME: text = co_await requests.PinToHome(s, sd, g, c); break;
    case RequestType::UNPIN_FROM_HOME: text = co_await requests.UnpinFromHome(s, sd, g, c); break;
    case RequestType::PIN_TO_HOME_ALL_PAGE: text = co_await requests.PinToHomeAllPage(s, sd, g, c); break;
    case RequestType::UNPIN_FROM_HOME_ALL_PAGE: text = co_await requests.UnpinFromHomeAllPage(s, sd, g, c); break;
    case RequestType::UPDATE_STATE: text = co_await requests.UpdateState(s, sd, g, c); break;
    case RequestType::UPDATE_RECORDING: text = co_await requests.UpdateRecording(s, sd, g, c); break;
    case RequestType::SPAWN_VIEW:
        text = co_await requests.SpawnView(s, sd, g, c);
        convert = true;
        break;
    case RequestType::GET_RADIO_VIEW:
        text = co_await requests.GetRadioView(s, sd, g, c);
        convert = true;
        break;
    case RequestType::GET_EPISODE_VIEW:
        text = co_await requests.GetEpisodeView(s, sd, g, c);
        convert = true;
        break;
    case RequestType::GET_PODCAST_VIEW:
        text = co_await requests.GetPodcastView(s, sd, g, c);
        convert = true;
        break;
    default: break;
    }
    if (!text || !convert)
        co_return Answer();
    co_return BroadcastFactory().GetBroadcastAnswer(
        *text, BroadcastRequestParts::FirstServer(bridgeRecord(discoveredServers).server), false);
}

} // namespace Corvane::Api::Broadcast
