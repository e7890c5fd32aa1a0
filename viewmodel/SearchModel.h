#pragma once

#include <QObject>
#include <QString>

namespace Corvane::ViewModel {

// The search texts of the radio and podcast trees, shared by their pages, and the flag that
// a search was started from a single-item page. Every setter notifies, also without a change.
// UI thread only.
class SearchModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMoovingFromSingle READ IsMoovingFromSingle WRITE SetIsMoovingFromSingle NOTIFY
                   isMoovingFromSingleChanged)
    Q_PROPERTY(QString radioSearchQuery READ RadioSearchQuery WRITE SetRadioSearchQuery NOTIFY radioSearchQueryChanged)
    Q_PROPERTY(
        QString podcastSearchQuery READ PodcastSearchQuery WRITE SetPodcastSearchQuery NOTIFY podcastSearchQueryChanged)

public:
    explicit SearchModel(QObject* parent = nullptr);

    bool IsMoovingFromSingle() const { return isMoovingFromSingle; }
    void SetIsMoovingFromSingle(bool value);
    QString RadioSearchQuery() const { return radioSearchQuery; }
    void SetRadioSearchQuery(const QString& value);
    QString PodcastSearchQuery() const { return podcastSearchQuery; }
    void SetPodcastSearchQuery(const QString& value);
    // Empties the text and notifies; an empty text stays and raises nothing.
    void ClearRadioSearchQuery();
    void ClearPodcastSearchQuery();

Q_SIGNALS:
    void isMoovingFromSingleChanged();
    void radioSearchQueryChanged();
    void podcastSearchQueryChanged();

private:
    bool isMoovingFromSingle = false;
    QString radioSearchQuery = QStringLiteral("");
    QString podcastSearchQuery = QStringLiteral("");
};

} // namespace Corvane::ViewModel
