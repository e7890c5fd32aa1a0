/*
 * Holds one mutex-guarded record of the item being shown, which the media-controls worker reads
 * field by field. Each fill rejects a null source before locking, then writes its fields under a
 * single lock; the three full fills also set the kind and keep just the matching latest item. The
 * accessors lock separately for one field each. The mutex is not recursive, so code that holds it
 * must use the fields directly and never call an accessor.
 */
#include "viewmodel/modules/playback/CustomSmtcInfo.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"
#include "types/Base/BroadcastBaseItem.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

namespace Corvane::ViewModel::Modules::Playback {

namespace {

// Runs from the fills' catch blocks while the info's lock is still held, so the logging must not
// lead back into an accessor of the same info. Fields written before the exception keep their new
// values; nothing is rolled back.
void logFillFailure(const QString& shortText)
{
    Platform::diagnosticLog(shortText + Platform::exceptionText(std::current_exception()), QString());
}

// Shared by both radio overloads, so the log text alone does not tell which of them failed.
const QString RadioFillFailed = QStringLiteral("CustomSystemMediaTransportController : FillRadioSMTC() : ");

} // namespace

CustomSmtcInfo::CustomSmtcInfo()
    : itemUid(QStringLiteral("")), artist(QStringLiteral("")), title(QStringLiteral("")), coverUrl(QStringLiteral(""))
{
}

// Replaces the whole item by a station. The entity stays referenced through latestRadioSingleView,
// while the texts are copied out, so later changes to the entity do not show until another fill or
// setter runs.
void CustomSmtcInfo::FillCustomRadioSMTC(const std::shared_ptr<BroadcastRadioSingleStationEntity>& singleStationEntity)
{
    if (!singleStationEntity)
        return;
    std::lock_guard lock(lockObject);
    try {
        playbackType = Common::PlaybackType::RADIO;
        latestRadioSingleView = singleStationEntity;
        // Clearing the other two views keeps at most one of the three set after a full fill, in
        // step with playbackType.
        latestEpisodeDownloadData = nullptr;
        latestLocalSingleView = nullptr;
        const auto& data = singleStationEntity->data;
        // Without data or a stream the uid and the three texts keep their earlier values, although
        // the kind, the view and the buttons below still change.
        if (data && data->stream) {
            itemUid = data->stream->streamUID;
            const auto& song = data->currentlyPlaying;
            // A station with no current song gets the fallback literal in all three texts, so the
            // song before it does not linger.
            artist = song ? song->artist : QStringLiteral("");
            title = song ? song->title : QStringLiteral("");
            coverUrl = song ? song->coverURL : QStringLiteral("");
        }
        isPreviousEnabled = singleStationEntity->isPreviousEnabled;
        isNextEnabled = singleStationEntity->isNextEnabled;
    } catch (...) {
        logFillFailure(RadioFillFailed);
    }
}

// The caller must have matched the item to the station shown: nothing here compares uids or checks
// the kind. The worker does both before it calls. latestRadioSingleView is left alone too, so
// after this call it may hold an older song than the texts.
void CustomSmtcInfo::FillCustomRadioSMTC(const std::shared_ptr<BroadcastRadioListItem>& radioListItem)
{
    if (!radioListItem)
        return;
    std::lock_guard lock(lockObject);
    try {
        const auto& song = radioListItem->currentlyPlaying;
        artist = song ? song->artist : QStringLiteral("");
        title = song ? song->title : QStringLiteral("");
        coverUrl = song ? song->coverURL : QStringLiteral("");
    } catch (...) {
        logFillFailure(RadioFillFailed);
    }
}

void CustomSmtcInfo::FillCustomEpisodeSMTC(const std::shared_ptr<BroadcastPodcastEpisodeDownload>& episodeDownloadData)
{
    if (!episodeDownloadData)
        return;
    std::lock_guard lock(lockObject);
    try {
        playbackType = Common::PlaybackType::EPISODE;
        latestRadioSingleView = nullptr;
        latestEpisodeDownloadData = episodeDownloadData;
        latestLocalSingleView = nullptr;
        itemUid = episodeDownloadData->episodeUID;
        artist = episodeDownloadData->episodeName;
        title = episodeDownloadData->displayPubDate;
        coverUrl = episodeDownloadData->logo.isEmpty() ? QStringLiteral("") : episodeDownloadData->logo;
        // Set explicitly because the flags outlive the item: after a station with both buttons on,
        // an episode would otherwise go on offering them.
        isPreviousEnabled = false;
        isNextEnabled = false;
    } catch (...) {
        logFillFailure(QStringLiteral("CustomSystemMediaTransportController : FillCustomEpisodeSMTC() : "));
    }
}

// The artist gets the fallback literal whatever the file holds. A view without a file still
// becomes the current item, with fallback texts and uid but its own button flags.
void CustomSmtcInfo::FillCustomLocalSMTC(const std::shared_ptr<BroadcastLocalSingleFileEntity>& singleLocalView)
{
    if (!singleLocalView)
        return;
    std::lock_guard lock(lockObject);
    try {
        playbackType = Common::PlaybackType::LOCAL;
        latestRadioSingleView = nullptr;
        latestEpisodeDownloadData = nullptr;
        latestLocalSingleView = singleLocalView;
        const auto& file = singleLocalView->file;
        itemUid = file ? file->fileUID : QStringLiteral("");
        artist = QStringLiteral("");
        title = file ? file->displayName : QStringLiteral("");
        coverUrl = file ? file->cover : QStringLiteral("");
        isPreviousEnabled = singleLocalView->isPreviousEnabled;
        isNextEnabled = singleLocalView->isNextEnabled;
    } catch (...) {
        logFillFailure(QStringLiteral("CustomSystemMediaTransportController : FillCustomLocalSMTC() : "));
    }
}

Common::PlaybackType CustomSmtcInfo::PlaybackType() const
{
    std::lock_guard lock(lockObject);
    return playbackType;
}

// Changes the kind alone; the latest items stay as they are, so keeping them in step is up to the
// caller.
void CustomSmtcInfo::SetPlaybackType(Common::PlaybackType value)
{
    std::lock_guard lock(lockObject);
    playbackType = value;
}

std::shared_ptr<CustomSmtcInfo::BroadcastBaseItem> CustomSmtcInfo::LatestBaseItem() const
{
    std::lock_guard lock(lockObject);
    return latestBaseItem;
}

// None of the fills touches this item, so it changes through this setter alone and may belong to
// something other than the item shown.
void CustomSmtcInfo::SetLatestBaseItem(const std::shared_ptr<CustomSmtcInfo::BroadcastBaseItem>& value)
{
    std::lock_guard lock(lockObject);
    latestBaseItem = value;
}

// The returned pointer keeps the entity alive after the lock is released, but the lock does not
// protect the entity's own fields.
std::shared_ptr<CustomSmtcInfo::BroadcastRadioSingleStationEntity> CustomSmtcInfo::LatestRadioSingleView() const
{
    std::lock_guard lock(lockObject);
    return latestRadioSingleView;
}

void CustomSmtcInfo::SetLatestRadioSingleView(const std::shared_ptr<CustomSmtcInfo::BroadcastRadioSingleStationEntity>& value)
{
    std::lock_guard lock(lockObject);
    latestRadioSingleView = value;
}

std::shared_ptr<CustomSmtcInfo::BroadcastPodcastEpisodeDownload> CustomSmtcInfo::LatestEpisodeDownloadData() const
{
    std::lock_guard lock(lockObject);
    return latestEpisodeDownloadData;
}

void CustomSmtcInfo::SetLatestEpisodeDownloadData(const std::shared_ptr<CustomSmtcInfo::BroadcastPodcastEpisodeDownload>& value)
{
    std::lock_guard lock(lockObject);
    latestEpisodeDownloadData = value;
}

std::shared_ptr<CustomSmtcInfo::BroadcastLocalSingleFileEntity> CustomSmtcInfo::LatestLocalSingleView() const
{
    std::lock_guard lock(lockObject);
    return latestLocalSingleView;
}

void CustomSmtcInfo::SetLatestLocalSingleView(const std::shared_ptr<CustomSmtcInfo::BroadcastLocalSingleFileEntity>& value)
{
    std::lock_guard lock(lockObject);
    latestLocalSingleView = value;
}

QString CustomSmtcInfo::ItemUid() const
{
    std::lock_guard lock(lockObject);
    return itemUid;
}

// The worker compares this uid with the stream uids of replace events, so a changed value decides
// which station's events are accepted.
void CustomSmtcInfo::SetItemUid(const QString& value)
{
    std::lock_guard lock(lockObject);
    itemUid = value;
}

// Each getter locks on its own: an artist and a title read by two calls can come from two
// different fills.
QString CustomSmtcInfo::Artist() const
{
    std::lock_guard lock(lockObject);
    return artist;
}

void CustomSmtcInfo::SetArtist(const QString& value)
{
    std::lock_guard lock(lockObject);
    artist = value;
}

QString CustomSmtcInfo::Title() const
{
    std::lock_guard lock(lockObject);
    return title;
}

void CustomSmtcInfo::SetTitle(const QString& value)
{
    std::lock_guard lock(lockObject);
    title = value;
}

QString CustomSmtcInfo::CoverUrl() const
{
    std::lock_guard lock(lockObject);
    return coverUrl;
}

// The worker also writes here, storing the default cover when it finds none, so later readers get
// that default until the next fill.
void CustomSmtcInfo::SetCoverUrl(const QString& value)
{
    std::lock_guard lock(lockObject);
    coverUrl = value;
}

bool CustomSmtcInfo::IsPreviousEnabled() const
{
    std::lock_guard lock(lockObject);
    return isPreviousEnabled;
}

void CustomSmtcInfo::SetIsPreviousEnabled(bool value)
{
    std::lock_guard lock(lockObject);
    isPreviousEnabled = value;
}

bool CustomSmtcInfo::IsNextEnabled() const
{
    std::lock_guard lock(lockObject);
    return isNextEnabled;
}

void CustomSmtcInfo::SetIsNextEnabled(bool value)
{
    std::lock_guard lock(lockObject);
    isNextEnabled = value;
}

} // namespace Corvane::ViewModel::Modules::Playback
