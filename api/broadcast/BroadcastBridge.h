#pragma once

#include "types/Base/BroadcastAnswer.h"
#include "types/Base/BroadcastItem.h"
#include "types/Requests/CommonParameters.h"
#include "types/Session/DiscoveredServersModel.h"
#include "types/Session/GeoDataModel.h"
#include "types/Session/SessionDataModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace Corvane::Api::Broadcast {

// The one way the view models ask the server for something to browse: picks the request
// builder, awaits the answer's text and turns it into a typed answer. No state; errors of
// the builders and the factory reach the awaiting caller.
class BroadcastBridge {
public:
    using Servers = std::shared_ptr<Types::Session::DiscoveredServersModel>;
    using Session = std::shared_ptr<Types::Session::SessionDataModel>;
    using Geo = std::shared_ptr<Types::Session::GeoDataModel>;
    using Parameters = std::shared_ptr<Types::Requests::CommonParameters>;
    using Answer = std::shared_ptr<Types::Base::BroadcastAnswer>;

    // Never absent: an unknown command (or a search of another type) is the empty answer,
    // sent nowhere. The navigation URL is the query of a search and the uid of an episode
    // list or download.
    QCoro::Task<Answer> SendRequest(Geo geoData, Servers discoveredServers, Session sessionData, QString navigationUrl,
                                    QString commandType, QString broadcastType, QString resourceType,
                                    qint32 tileCountDivider) const;

    // Absent (null) for the kinds whose answer is not used, after their request has ended,
    // and for an unknown kind, which sends nothing.
    QCoro::Task<Answer> SendCommonRequest(Servers discoveredServers, Session sessionData, Geo geoData,
                                          Parameters commonParameters) const;

    // The entries of a list page, each with the page's base path, and whether the page
    // can go back. A page without data gives no entries; no page is an invalid_argument.
    using Page = std::pair<QList<std::shared_ptr<Types::Base::BroadcastItem>>, bool>;
    static Page ConstructRadioPage(const std::shared_ptr<Types::Base::BroadcastListView>& broadcastListView);
    static Page ConstructPodcastPage(const std::shared_ptr<Types::Base::BroadcastListView>& broadcastListView);

    // The kind name of a radio or podcast page entry, the first that fits in a fixed order
    // (a subclass fits its base's test); "unknow" for any other, and for none.
    static QString GetBroadcastRadioType(const std::shared_ptr<Types::Base::BroadcastBaseItem>& baseRadioItem);
    static QString GetBroadcastPodcastType(const std::shared_ptr<Types::Base::BroadcastBaseItem>& basePodcastItem);
};

} // namespace Corvane::Api::Broadcast
