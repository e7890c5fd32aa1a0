#pragma once

#include <QCoroTask>
#include <QString>

namespace Corvane::Api::Broadcast::Dashboard {

// The one request of the start page; yields the answer's text.
class BroadcastDashboardRequests {
public:
    static constexpr const char* DASHBOARD_RESOURCE = "dashboard";
    static constexpr const char* streamsSettings =
        "&stream_grouping=1&stream_format=mp3,aac&mp3_minq=-1&aac_minq=-1&perfect_cuts=0&orderby=rank"
        "&orderdirection=desc&recordability_min=unrestricted&showBlacklistedStations=1";

    // A missing country fails before anything is sent. The landscape value goes out
    // capitalised ("True"/"False").
    QCoro::Task<QString> GetHomeViewData(QString sessionId, QString corvaneServer, qint32 tilecountdivider,
                                         QString country, QString latitude, QString longitude) const;
};

} // namespace Corvane::Api::Broadcast::Dashboard
