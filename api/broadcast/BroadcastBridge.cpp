#include "api/broadcast/BroadcastBridge.h"

#include "api/broadcast/BroadcastCommonRequests.h"
#include "api/broadcast/BroadcastFactory.h"
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/broadcast/dashboard/BroadcastDashboardRequests.h"
#include "api/broadcast/episode/BroadcastEpisodeRequests.h"
#include "api/broadcast/podcast/BroadcastPodcastRequests.h"
#include "api/broadcast/radio/BroadcastRadioRequests.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Podcast/BroadcastPodcastDetailEpisodeItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

#include <optional>
#include <stdexcept>

namespace Corvane::Api::Broadcast {

using Common::BroadcastType;
using Common::RequestType;
using Types::Base::BroadcastBaseItem;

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

BroadcastBridge::Page constructPage(const std::shared_ptr<Types::Base::BroadcastListView>& view)
{
    if (!view)
        throw std::invalid_argument("a page is built from a list view");
    BroadcastBridge::Page page{{}, view->isBackEnabled};
    if (const auto& data = view->Data()) {
        page.first.reserve(data->size());
        for (const auto& entry : *data) {
            auto item = std::make_shared<Types::Base::BroadcastItem>();
            item->Path = view->basePath;
            item->Item = entry;
            page.first.append(std::move(item));
        }
    }
    return page;
}

template <typename Kind> bool is(const std::shared_ptr<BroadcastBaseItem>& item)
{
    return dynamic_cast<const Kind*>(item.get()) != nullptr;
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

BroadcastBridge::Page
BroadcastBridge::ConstructRadioPage(const std::shared_ptr<Types::Base::BroadcastListView>& broadcastListView)
{
    return constructPage(broadcastListView);
}

BroadcastBridge::Page
BroadcastBridge::ConstructPodcastPage(const std::shared_ptr<Types::Base::BroadcastListView>& broadcastListView)
{
    return constructPage(broadcastListView);
}

QString BroadcastBridge::GetBroadcastRadioType(const std::shared_ptr<BroadcastBaseItem>& item)
{
    if (is<Types::Radio::BroadcastRadioArtistItem>(item))
        return QStringLiteral("BroadcastRadioArtistItem");
    if (is<Types::Radio::BroadcastRadioCountryItem>(item))
        return QStringLiteral("BroadcastRadioCountryItem");
    if (is<Types::Radio::BroadcastRadioGenreItem>(item))
        return QStringLiteral("BroadcastRadioGenreItem");
    if (is<Types::Base::BroadcastPinnedItem>(item))
        return QStringLiteral("BroadcastPinnedItem");
    if (is<Types::Base::BroadcastLabelItem>(item))
        return QStringLiteral("BroadcastLabelItem");
    if (is<Types::Radio::BroadcastRadioListItem>(item))
        return QStringLiteral("BroadcastRadioListItem");
    return QStringLiteral("unknow");
}

QString BroadcastBridge::GetBroadcastPodcastType(const std::shared_ptr<BroadcastBaseItem>& item)
{
    if (is<Types::Podcast::Podcast::BroadcastPodcastLanguageItem>(item))
        return QStringLiteral("BroadcastPodcastLanguageItem");
    if (is<Types::Base::BroadcastPinnedItem>(item))
        return QStringLiteral("BroadcastPinnedItem");
    if (is<Types::Podcast::Podcast::BroadcastPodcastCategoryItem>(item))
        return QStringLiteral("BroadcastPodcastCategoryItem");
    if (is<Types::Base::BroadcastLabelItem>(item))
        return QStringLiteral("BroadcastLabelItem");
    // The episode entry's page kind is the podcast list entry's.
    if (is<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(item))
        return QStringLiteral("BroadcastPodcastListItem");
    if (is<Types::Podcast::BroadcastPodcastDetailEpisodeItem>(item))
        return QStringLiteral("BroadcastPodcastDetailEpisodeItem");
    return QStringLiteral("unknow");
}

} // namespace Corvane::Api::Broadcast
