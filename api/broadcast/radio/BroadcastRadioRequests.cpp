/*
 * Builds the addresses of the radio pages and sends them as GET requests, including those that
 * change the favourite lists. Each public request assembles its path and query, then passes them
 * to Get, which puts the session prefix in front and waits for the answer's text. The pieces of a
 * query fit together by a convention: the normalised path ends in a separator, the station filter
 * begins without one, and the tile parameters begin with "&". Moving a piece means checking its
 * separators again.
 */
#include "api/broadcast/radio/BroadcastRadioRequests.h"

#include "api/broadcast/BroadcastRequestParts.h"
#include "common/device/Helper.h"

#include <stdexcept>

namespace Corvane::Api::Broadcast::Radio {

using Parts = BroadcastRequestParts;

// The path "browse/rock" is handed on as "/browse/rock/?", while "/find/?query=abc" becomes
// "/find/?query=abc&". Callers can therefore add their first parameter directly. The podcast
// requests use this as well.
QString BroadcastRadioRequests::NormaliseNavigationPath(const QString& navigationUrl)
{
    // Called from a coroutine, this exception reaches the caller when the task is awaited.
    if (navigationUrl.isEmpty())
        throw std::invalid_argument("a list page needs its navigation path");
    QString path = navigationUrl;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    // One flag settles both steps below: a "/" added behind a search would become part of the
    // search term, and a second "?" would not start a new query.
    const bool search = path.contains(QLatin1String("?query="));
    if (!path.endsWith(u'/') && !search)
        path.append(u'/');
    path.append(search ? u'&' : u'?');
    return Parts::NavigationPath(path);
}

// Begins without "&" because its callers put it right behind a "?" or "&"; they add the "&" for
// what follows. With the values of the header it starts "mp3_minq=-1&aac_minq=-1". The values go
// in without encoding, so a new one must already be fit for a query.
QString BroadcastRadioRequests::StationFilter() const
{
    return QStringLiteral("mp3_minq=") + mp3_minq + QStringLiteral("&aac_minq=") + aac_minq
        + QStringLiteral("&wma_minq=") + wma_minq + QStringLiteral("&perfect_cuts=") + perfect_cuts
        + QStringLiteral("&recordability_min=") + recordability_min + QStringLiteral("&stream_format=") + stream_format
        + QStringLiteral("&stream_grouping=") + stream_grouping + QStringLiteral("&orderby=") + orderby
        + QStringLiteral("&orderdirection=") + orderdirection;
}

QString BroadcastRadioRequests::RadioTileParameters(qint32 tilecountdivider)
{
    // With the status "normal" and a divider of 2 the text starts
    // "&tilemode=normal&tilecountdivider=2"; with another status the divider is dropped and only
    // the landscape part remains.
    QString text;
    if (Common::Helper::GetTilemodeStatus() == QLatin1String("normal"))
        text = QStringLiteral("&tilemode=normal&tilecountdivider=") + QString::number(tilecountdivider);
    return text + QStringLiteral("&landscape=") + Parts::LandscapeText();
}

// The parameters are taken by value so that they live in the coroutine while it waits; references
// could dangle by then.
QCoro::Task<QString> BroadcastRadioRequests::Get(QString sessionId, QString corvaneServer, QString pathAndQuery)
{
    // Has to be built before the server's name is moved into the call below.
    QString url = Parts::SessionPrefix(corvaneServer, sessionId) + pathAndQuery;
    co_return co_await Parts::Send(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, std::move(url),
                                   std::move(corvaneServer));
}

QCoro::Task<QString> BroadcastRadioRequests::GetHomeViewData(QString sessionId, QString corvaneServer, QString country,
                                                             QString navigationUrl, QString latitude, QString longitude,
                                                             QString resourceType, qint32 tilecountdivider) const
{
    const QString path = NormaliseNavigationPath(navigationUrl);
    // A request for "footer" keeps that as its resource but names "radio" as its origin; for other
    // resources the two are equal.
    const QString originResource = resourceType == QLatin1String(FOOTER_RESOURCE) ? QString::fromLatin1(RADIO_RESOURCE)
                                                                                  : resourceType;
    // The filter follows the path directly, since the path brings its own separator. Every part is
    // put together before Get is called, so a part that throws prevents the request.
    QString query = path + StationFilter() + QStringLiteral("&country=") + Parts::Country(country)
        + QStringLiteral("&latitude=") + Parts::GeoValue(latitude) + QStringLiteral("&longitude=")
        + Parts::GeoValue(longitude) + QStringLiteral("&includeSublists=false&resource=")
        + Parts::QueryValue(resourceType) + QStringLiteral("&originResource=") + Parts::QueryValue(originResource)
        + QStringLiteral("&leftSideMode=none") + RadioTileParameters(tilecountdivider);
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer), std::move(query));
}

QCoro::Task<QString> BroadcastRadioRequests::SearchView(QString sessionId, QString corvaneServer, QString country,
                                                        QString query, QString latitude, QString longitude,
                                                        QString resourceType) const
{
    // Encoded once and used for both parameters; unlike the list page, the search does not replace
    // "footer" in the origin.
    const QString resource = Parts::QueryValue(resourceType);
    QString pathAndQuery = QStringLiteral("/broadcast/radio/browse/HomeView/SearchView/?") + StationFilter()
        + QStringLiteral("&country=") + Parts::Country(country) + QStringLiteral("&latitude=")
        + Parts::GeoValue(latitude) + QStringLiteral("&longitude=") + Parts::GeoValue(longitude)
        + QStringLiteral("&query=") + Parts::QueryValue(query) + QStringLiteral("&includeSublists=false&resource=")
        + resource + QStringLiteral("&originResource=") + resource;
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer), std::move(pathAndQuery));
}

QCoro::Task<QString> BroadcastRadioRequests::GetRecordingViewData(QString sessionId, QString corvaneServer, QString,
                                                                  QString, QString, qint32 tilecountdivider) const
{
    // The "?&" lets the tile parameters follow with their leading "&". Country and position are
    // accepted but not sent.
    QString query = QStringLiteral("/broadcast/radio/browse/HomeView/recording?&includeSublists=false")
        + RadioTileParameters(tilecountdivider);
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer), std::move(query));
}

QCoro::Task<QString> BroadcastRadioRequests::CreateFavlist(QString sessionId, QString corvaneServer, QString listName,
                                                           QString resourceType) const
{
    // The session and server are moved while the name and resource are only read, so the order in
    // which the arguments are evaluated does not matter. The other favourite list requests rely on
    // the same.
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer),
                           QStringLiteral("/broadcast/radio/favlists/new?name=") + Parts::QueryValue(listName)
                               + QStringLiteral("&includeSublists=false&resource=") + Parts::QueryValue(resourceType));
}

QCoro::Task<QString> BroadcastRadioRequests::DeleteFavlist(QString sessionId, QString corvaneServer, QString listName,
                                                           QString resourceType) const
{
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer),
                           QStringLiteral("/broadcast/radio/favlists/delete?name=") + Parts::QueryValue(listName)
                               + QStringLiteral("&includeSublists=false&resource=") + Parts::QueryValue(resourceType));
}

QCoro::Task<QString> BroadcastRadioRequests::RenameFavlist(QString sessionId, QString corvaneServer,
                                                           QString currentName, QString newName,
                                                           QString resourceType) const
{
    // The new name goes first in the query, the reverse of the parameter order; swapping the two
    // would rename the wrong list.
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer),
                           QStringLiteral("/broadcast/radio/favlists/rename?new_name=") + Parts::QueryValue(newName)
                               + QStringLiteral("&name=") + Parts::QueryValue(currentName)
                               + QStringLiteral("&includeSublists=false&resource=") + Parts::QueryValue(resourceType));
}

QCoro::Task<QString> BroadcastRadioRequests::ActivateFavList(QString sessionId, QString corvaneServer, QString listName,
                                                             QString resourceType) const
{
    co_return co_await Get(std::move(sessionId), std::move(corvaneServer),
                           QStringLiteral("/broadcast/radio/favlists/activate?name=") + Parts::QueryValue(listName)
                               + QStringLiteral("&includeSublists=false&resource=") + Parts::QueryValue(resourceType));
}

} // namespace Corvane::Api::Broadcast::Radio
