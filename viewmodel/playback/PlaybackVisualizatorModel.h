#pragma once

#include "common/PageKinds.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corvane::ViewModel::Playback {

// The episode a page shows as playing, with its central icon. Every setter notifies, also when
// the value stays. UI thread only.
class PlaybackVisualizatorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString itemId READ ItemId WRITE SetItemId NOTIFY itemIdChanged)
    Q_PROPERTY(Corvane::Common::PlaybackCentralIcon playbackIcon READ PlaybackIcon WRITE SetPlaybackIcon NOTIFY
                   playbackIconChanged)
    Q_PROPERTY(qint32 playbackIconStateIndex READ PlaybackIconStateIndex NOTIFY playbackIconStateIndexChanged)

public:
    using EpisodeView = Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView;

    explicit PlaybackVisualizatorModel(QObject* parent = nullptr);

    const QString& ItemId() const { return itemId; }
    void SetItemId(QString value);
    Common::PlaybackCentralIcon PlaybackIcon() const { return playbackIcon; }
    // Also sets the number form, whose notice goes first.
    void SetPlaybackIcon(Common::PlaybackCentralIcon value);
    qint32 PlaybackIconStateIndex() const { return playbackIconStateIndex; }
    const std::shared_ptr<EpisodeView>& PlayingEpisode() const { return playingEpisode; }
    // Also sets ItemId to the episode's uid, "" for a view without data or episode; its notice goes first.
    void SetPlayingEpisode(std::shared_ptr<EpisodeView> value);

Q_SIGNALS:
    void itemIdChanged();
    void playbackIconChanged();
    void playbackIconStateIndexChanged();
    void playingEpisodeChanged();

private:
    QString itemId = QStringLiteral("");
    Common::PlaybackCentralIcon playbackIcon = Common::PlaybackCentralIcon::PLAY;
    qint32 playbackIconStateIndex = 0;
    std::shared_ptr<EpisodeView> playingEpisode;
};

} // namespace Corvane::ViewModel::Playback
