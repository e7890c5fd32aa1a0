#pragma once

#include "common/ItemKinds.h"

#include <QString>

#include <memory>
#include <mutex>

namespace Corvane::Types::Base {
class BroadcastBaseItem;
}
namespace Corvane::Types::Radio {
class BroadcastRadioListItem;
class BroadcastRadioSingleStationEntity;
} // namespace Corvane::Types::Radio
namespace Corvane::Types::Podcast::Episode {
class BroadcastPodcastEpisodeDownload;
}
namespace Corvane::Types::Local {
class BroadcastLocalSingleFileEntity;
}

namespace Corvane::ViewModel::Modules::Playback {

// What the desktop's media controls are to show: the kind of item, its uid, artist, title and
// cover, and whether previous and next are offered. The player fills it when it starts an item;
// the media-controls worker refreshes the song of a station from the server's replace events.
//
// Threading: every read, write and fill takes the info's lock, so any thread may use it; a fill
// is one step for readers.
class CustomSmtcInfo {
public:
    using BroadcastBaseItem = Types::Base::BroadcastBaseItem;
    using BroadcastRadioSingleStationEntity = Types::Radio::BroadcastRadioSingleStationEntity;
    using BroadcastRadioListItem = Types::Radio::BroadcastRadioListItem;
    using BroadcastPodcastEpisodeDownload = Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;
    using BroadcastLocalSingleFileEntity = Types::Local::BroadcastLocalSingleFileEntity;

    // Empty texts, kind UNKNOWN, no items, neither button offered.
    CustomSmtcInfo();

    // A station: its stream's uid, the song it plays now and the view's buttons.
    void FillCustomRadioSMTC(const std::shared_ptr<BroadcastRadioSingleStationEntity>& singleStationEntity);
    // The song of the station shown, from a list item; kind, uid and buttons stay.
    void FillCustomRadioSMTC(const std::shared_ptr<BroadcastRadioListItem>& radioListItem);
    // An episode: artist is its name, title its publication date, no previous or next.
    void FillCustomEpisodeSMTC(const std::shared_ptr<BroadcastPodcastEpisodeDownload>& episodeDownloadData);
    // A local file: its display name and cover, the view's buttons.
    void FillCustomLocalSMTC(const std::shared_ptr<BroadcastLocalSingleFileEntity>& singleLocalView);

    Common::PlaybackType PlaybackType() const;
    void SetPlaybackType(Common::PlaybackType value);
    std::shared_ptr<BroadcastBaseItem> LatestBaseItem() const;
    void SetLatestBaseItem(const std::shared_ptr<BroadcastBaseItem>& value);
    std::shared_ptr<BroadcastRadioSingleStationEntity> LatestRadioSingleView() const;
    void SetLatestRadioSingleView(const std::shared_ptr<BroadcastRadioSingleStationEntity>& value);
    std::shared_ptr<BroadcastPodcastEpisodeDownload> LatestEpisodeDownloadData() const;
    void SetLatestEpisodeDownloadData(const std::shared_ptr<BroadcastPodcastEpisodeDownload>& value);
    std::shared_ptr<BroadcastLocalSingleFileEntity> LatestLocalSingleView() const;
    void SetLatestLocalSingleView(const std::shared_ptr<BroadcastLocalSingleFileEntity>& value);
    QString ItemUid() const;
    void SetItemUid(const QString& value);
    QString Artist() const;
    void SetArtist(const QString& value);
    QString Title() const;
    void SetTitle(const QString& value);
    QString CoverUrl() const;
    void SetCoverUrl(const QString& value);
    bool IsPreviousEnabled() const;
    void SetIsPreviousEnabled(bool value);
    bool IsNextEnabled() const;
    void SetIsNextEnabled(bool value);

private:
    mutable std::mutex lockObject;
    Common::PlaybackType playbackType = Common::PlaybackType::UNKNOWN;
    std::shared_ptr<BroadcastBaseItem> latestBaseItem;
    std::shared_ptr<BroadcastRadioSingleStationEntity> latestRadioSingleView;
    std::shared_ptr<BroadcastPodcastEpisodeDownload> latestEpisodeDownloadData;
    std::shared_ptr<BroadcastLocalSingleFileEntity> latestLocalSingleView;
    QString itemUid;
    QString artist;
    QString title;
    QString coverUrl;
    bool isPreviousEnabled = false;
    bool isNextEnabled = false;
};

} // namespace Corvane::ViewModel::Modules::Playback
