/*
 * Sends browse commands and common requests to the server and makes typed answers of the returned
 * text. SendRequest finds the command in a row table, gathers the session values into one request
 * and awaits the row's builder. SendCommonRequest takes its row from BroadcastCommonRequests, and
 * that row also decides whether the text is converted at all. Both hand the text to
 * BroadcastFactory together with the server it came from. Apart from the requests, the page
 * functions wrap a view's entries for display, and the type functions name an entry by its dynamic
 * type.
 */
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

#include <array>
#include <stdexcept>

namespace Corvane::Api::Broadcast {

using Types::Base::BroadcastBaseItem;

namespace {

// What the builder of an item request is given; each takes the values its parameters name.
struct ItemRequest {
    // SendRequest fills these fields by position. Seven of them are QString, so a changed order
    // would still compile and send values under the wrong names.
    QString sessionId;
    QString server;
    QString country;
    QString navigationUrl; // also the query of a search and the uid of an episode list or download
    QString latitude;
    QString longitude;
    QString resourceType;
    qint32 tileCountDivider = -1;
};

// The builders take the request by value because a coroutine keeps its value parameters in its own
// frame, where they last across the co_await; a reference could outlive its argument. Note the
// argument order here: the tile divider comes before the country.
QCoro::Task<QString> dashboard(ItemRequest r)
{
    co_return co_await Dashboard::BroadcastDashboardRequests().GetHomeViewData(
        r.sessionId, r.server, r.tileCountDivider, r.country, r.latitude, r.longitude);
}

QCoro::Task<QString> radio(ItemRequest r)
{
    co_return co_await Radio::BroadcastRadioRequests().GetHomeViewData(
        r.sessionId, r.server, r.country, r.navigationUrl, r.latitude, r.longitude, r.resourceType, r.tileCountDivider);
}

// The navigation URL and the resource type are not passed on, so a caller's values for them have
// no effect on this command.
QCoro::Task<QString> recording(ItemRequest r)
{
    co_return co_await Radio::BroadcastRadioRequests().GetRecordingViewData(
        r.sessionId, r.server, r.country, r.latitude, r.longitude, r.tileCountDivider);
}

QCoro::Task<QString> podcast(ItemRequest r)
{
    co_return co_await Podcast::BroadcastPodcastRequests().GetViewData(
        r.sessionId, r.server, r.country, r.navigationUrl, r.latitude, r.longitude, r.resourceType, r.tileCountDivider);
}

// The searches leave out the tile divider, unlike the radio and podcast views.
QCoro::Task<QString> radioSearch(ItemRequest r)
{
    co_return co_await Radio::BroadcastRadioRequests().SearchView(r.sessionId, r.server, r.country, r.navigationUrl,
                                                                  r.latitude, r.longitude, r.resourceType);
}

QCoro::Task<QString> podcastSearch(ItemRequest r)
{
    co_return co_await Podcast::BroadcastPodcastRequests().SearchView(r.sessionId, r.server, r.country, r.navigationUrl,
                                                                      r.latitude, r.longitude, r.resourceType);
}

QCoro::Task<QString> episodeList(ItemRequest r)
{
    co_return co_await Episode::BroadcastEpisodeRequests().GetEpisodeList(r.sessionId, r.server, r.country,
                                                                          r.navigationUrl, r.latitude, r.longitude);
}

// Of the three episode builders only this one passes on the resource type and the tile divider.
QCoro::Task<QString> episodeSingle(ItemRequest r)
{
    co_return co_await Episode::BroadcastEpisodeRequests().GetEpisodeSingleView(
        r.sessionId, r.server, r.country, r.navigationUrl, r.latitude, r.longitude, r.resourceType, r.tileCountDivider);
}

QCoro::Task<QString> episodeDownload(ItemRequest r)
{
    co_return co_await Episode::BroadcastEpisodeRequests().GetEpisodeForDownload(
        r.sessionId, r.server, r.country, r.navigationUrl, r.latitude, r.longitude);
}

// One kind of item request: the command (compared exactly), the page type where the
// command needs one (a search), and its builder.
struct ItemRow {
    QStringView commandType;
    QStringView broadcastType; // empty: any
    // A plain function pointer, so a builder must be a free function with exactly this signature.
    QCoro::Task<QString> (*send)(ItemRequest request);
};

// The rows are static, so the returned pointer stays valid while SendRequest is suspended.
const ItemRow* itemRowFor(const QString& commandType, const QString& broadcastType)
{
    static const std::array<ItemRow, 9> rows{{
        {u"dashboard", {}, dashboard},
        {u"radio", {}, radio},
        {u"recording_radio", {}, recording},
        {u"podcast", {}, podcast},
        {u"search", u"radio", radioSearch},
        {u"search", u"podcast", podcastSearch},
        {u"episode_list_view", {}, episodeList},
        {u"episode_single_view", {}, episodeSingle},
        {u"episode_download", {}, episodeDownload},
    }};
    for (const ItemRow& row : rows) {
        // The page type counts only where the row names one. "search" with "podcast" skips the
        // radio row and takes the next; "search" with "episode" fits neither and ends in null;
        // "radio" matches whatever the page type is.
        if (commandType == row.commandType && (row.broadcastType.isEmpty() || broadcastType == row.broadcastType))
            return &row;
    }
    return nullptr;
}

// The reference points into the caller's shared record. The coroutines hold the shared pointer as
// a value parameter, which keeps the record alive across their awaits.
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
    // The back flag is set before the data is looked at, so a view without data still reports
    // whether it can go back.
    BroadcastBridge::Page page{{}, view->isBackEnabled};
    if (const auto& data = view->Data()) {
        page.first.reserve(data->size());
        for (const auto& entry : *data) {
            // Each entry gets a wrapper of its own, while the base path is the same for the whole
            // page.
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
    // dynamic_cast turns a null pointer into null, so an absent item fails every test without a
    // separate check.
    return dynamic_cast<const Kind*>(item.get()) != nullptr;
}

} // namespace

QCoro::Task<BroadcastBridge::Answer> BroadcastBridge::SendRequest(Geo geoData, Servers discoveredServers,
                                                                  Session sessionData, QString navigationUrl,
                                                                  QString commandType, QString broadcastType,
                                                                  QString resourceType, qint32 tileCountDivider) const
{
    // The lookup comes before the records are checked, so an unknown command gives the empty
    // answer even when a session record is null.
    const ItemRow* row = itemRowFor(commandType, broadcastType);
    if (!row)
        co_return std::make_shared<Types::Base::BroadcastAnswer>();

    // A missing record throws here, before anything is sent. The server is kept as a local because
    // it is needed again after the await, to build the answer.
    const QString server = BroadcastRequestParts::FirstServer(bridgeRecord(discoveredServers).server);
    const QString sessionId = bridgeRecord(sessionData).session_id;
    const auto& geo = bridgeRecord(geoData);
    ItemRequest request{sessionId,    server,        geo.country_code, navigationUrl,
                        geo.latitude, geo.longitude, resourceType,     tileCountDivider};
    const QString text = co_await row->send(std::move(request));
    co_return BroadcastFactory().GetBroadcastAnswer(text, server, false);
}

QCoro::Task<BroadcastBridge::Answer> BroadcastBridge::SendCommonRequest(Servers discoveredServers, Session sessionData,
                                                                        Geo geoData, Parameters commonParameters) const
{
    // The parameters are needed to find the row, so a null record throws even though an unknown
    // kind would send nothing.
    const auto& p = bridgeRecord(commonParameters);
    const BroadcastCommonRequests::Row* row = BroadcastCommonRequests::RowOf(p.RequestType);
    if (!row)
        co_return Answer();
    // Settled before the await: the caller shares the parameter record and could change its
    // BroadcastType while the request runs.
    const bool convert = row->converts(p.BroadcastType);
    const BroadcastCommonRequests requests;
    // Awaited even if the text is then dropped, so an error in sending still reaches the caller.
    // The requests object lives in this coroutine's frame for as long as Send runs on it.
    const QString text = co_await requests.Send(*row, discoveredServers, sessionData, geoData, commonParameters);
    if (!convert)
        co_return Answer();
    co_return BroadcastFactory().GetBroadcastAnswer(
        text, BroadcastRequestParts::FirstServer(bridgeRecord(discoveredServers).server), false);
}

// Radio and podcast pages are built alike; the two entry points differ in name only.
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

// When adding a kind that derives from one already listed, put its test before the base's, or it
// will be reported under the base's name.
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

// Pinned and label entries get the same names as on radio pages; the language, category and
// episode kinds are tested only here.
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
    // Unlike the episode entry above, this one is reported under its own type name.
    if (is<Types::Podcast::BroadcastPodcastDetailEpisodeItem>(item))
        return QStringLiteral("BroadcastPodcastDetailEpisodeItem");
    return QStringLiteral("unknow");
}

} // namespace Corvane::Api::Broadcast
