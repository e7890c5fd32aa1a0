#pragma once

#include <QCoroTask>
#include <QString>

namespace Corvane::Api::Broadcast::Radio {

// The requests of the radio pages: a station list by navigation path, the search, the
// stations being recorded and the favourite lists. Each yields the answer's text.
class BroadcastRadioRequests {
public:
    static constexpr const char* RADIO_RESOURCE = "radio";
    static constexpr const char* FOOTER_RESOURCE = "footer";

    const QString stream_grouping = QStringLiteral("1");
    const QString stream_format = QStringLiteral("mp3,aac");
    const QString mp3_minq = QStringLiteral("-1");
    const QString wma_minq = QStringLiteral("-1");
    const QString aac_minq = QStringLiteral("-1");
    const QString recordability_min = QStringLiteral("unrestricted");
    const QString orderby = QStringLiteral("rank");
    const QString orderdirection = QStringLiteral("desc");
    const QString perfect_cuts = QStringLiteral("0");

    // An empty navigation path or a missing country fails before anything is sent.
    QCoro::Task<QString> GetHomeViewData(QString sessionId, QString corvaneServer, QString country,
                                         QString navigationUrl, QString latitude, QString longitude,
                                         QString resourceType, qint32 tilecountdivider) const;
    // query arrives percent-encoded.
    QCoro::Task<QString> SearchView(QString sessionId, QString corvaneServer, QString country, QString query,
                                    QString latitude, QString longitude, QString resourceType) const;
    QCoro::Task<QString> GetRecordingViewData(QString sessionId, QString corvaneServer, QString country,
                                              QString latitude, QString longitude, qint32 tilecountdivider) const;
    QCoro::Task<QString> CreateFavlist(QString sessionId, QString corvaneServer, QString listName,
                                       QString resourceType) const;
    QCoro::Task<QString> DeleteFavlist(QString sessionId, QString corvaneServer, QString listName,
                                       QString resourceType) const;
    QCoro::Task<QString> RenameFavlist(QString sessionId, QString corvaneServer, QString currentName, QString newName,
                                       QString resourceType) const;
    QCoro::Task<QString> ActivateFavList(QString sessionId, QString corvaneServer, QString listName,
                                         QString resourceType) const;

    // The path as the list pages send it: a leading "/", a trailing "/" unless it holds
    // a search, then "?" (or "&" behind a search). Empty is an error.
    static QString NormaliseNavigationPath(const QString& navigationUrl);

private:
    // The station filter in the order of the list page and the search.
    QString StationFilter() const;
    // tile-mode text + divider text + landscape text.
    static QString RadioTileParameters(qint32 tilecountdivider);
    static QCoro::Task<QString> Get(QString sessionId, QString corvaneServer, QString pathAndQuery);
};

} // namespace Corvane::Api::Broadcast::Radio
