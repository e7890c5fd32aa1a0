#pragma once

#include <QCoroTask>
#include <QString>

namespace Corvane::Api::Broadcast::Episode {

// The episode list of a podcast, the single episode page and one episode to play or
// download; each yields the answer's text. They send fixed media type and language,
// not the user's podcast settings.
class BroadcastEpisodeRequests {
public:
    const QString mediaType = QStringLiteral("all");
    const QString primaryLanguage = QStringLiteral("en");

    // A missing country fails before anything is sent.
    QCoro::Task<QString> GetEpisodeList(QString sessionId, QString corvaneServer, QString country, QString podcastUid,
                                        QString latitude, QString longitude) const;
    // navigationUrl follows the session id unchanged (it starts with "/").
    QCoro::Task<QString> GetEpisodeSingleView(QString sessionId, QString corvaneServer, QString country,
                                              QString navigationUrl, QString latitude, QString longitude,
                                              QString resourceType, qint32 tileCountDivider) const;
    QCoro::Task<QString> GetEpisodeForDownload(QString sessionId, QString corvaneServer, QString country,
                                               QString episodeUid, QString latitude, QString longitude) const;

    // "/broadcastepisode/" + uid + "/episode".
    static QString EpisodePath(const QString& episodeUid);

private:
    // "&mediaType=" ... "&longitude=" + longitude, shared by the list and the single view.
    QString EpisodeFilter(const QString& country, const QString& latitude, const QString& longitude) const;
};

} // namespace Corvane::Api::Broadcast::Episode
