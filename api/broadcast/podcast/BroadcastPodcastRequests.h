#pragma once

#include <QCoroTask>
#include <QString>

namespace Corvane::Api::Broadcast::Podcast {

// The podcast list page by navigation path and the podcast search; each yields the
// answer's text.
class BroadcastPodcastRequests {
public:
    // An empty path, a missing country or a missing secondary-language setting fails
    // before anything is sent.
    QCoro::Task<QString> GetViewData(QString sessionId, QString corvaneServer, QString country, QString navigationUrl,
                                     QString latitude, QString longitude, QString resourceType,
                                     qint32 tilecountdivider) const;
    // Country and position are not sent; query arrives percent-encoded.
    QCoro::Task<QString> SearchView(QString sessionId, QString corvaneServer, QString country, QString query,
                                    QString latitude, QString longitude, QString resourceType) const;
};

} // namespace Corvane::Api::Broadcast::Podcast
