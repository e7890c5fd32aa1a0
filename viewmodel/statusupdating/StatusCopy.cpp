/*
 * Moves status values between objects in two ways. Take and Make carry a whole status through
 * plain Fields into a new object, and Of does both in one go. The update methods copy just the
 * state indexes into a status the screen already shows, after an id match, and leave its texts and
 * progress alone.
 */
#include "viewmodel/statusupdating/StatusCopy.h"

namespace Corvane::ViewModel::StatusUpdating {

std::shared_ptr<StatusCopy::Status> StatusCopy::Of(const Status& status)
{
    Fields fields;
    Take(status, fields);
    return Make(fields);
}

// Overwrites each member of into, so a reused Fields keeps nothing of an earlier status. A new
// member of Fields has to be added here and in Make, or it gets lost on the way.
void StatusCopy::Take(const Status& status, Fields& into)
{
    into.controllerId = status.ControllerId();
    into.additionalId = status.AdditionalId();
    into.revision = status.ControllerRevision();
    into.controllerType = status.ControllerType();
    into.mediaType = status.MediaType();
    into.controllerState = status.ControllerStateIndex();
    into.controllerText = status.ControllerStateText();
    into.playerState = status.PlayerStateIndex();
    into.playerText = status.PlayerStateText();
    into.recorderState = status.RecorderStateIndex();
    into.recorderText = status.RecorderStateText();
    into.downloaderState = status.DownloaderStateIndex();
    into.downloaderText = status.DownloaderStateText();
    into.progress = status.DownloaderStateProgress();
}

// The texts are moved, not copied, so fields must be filled by Take again before another Make. The
// numbers and states stay readable in it.
std::shared_ptr<StatusCopy::Status> StatusCopy::Make(Fields& fields)
{
    auto copy = std::make_shared<Status>();
    copy->setControllerId(std::move(fields.controllerId));
    copy->setAdditionalId(std::move(fields.additionalId));
    copy->setControllerRevision(fields.revision);
    copy->setControllerType(fields.controllerType);
    copy->setMediaType(fields.mediaType);
    copy->setControllerStateIndex(fields.controllerState);
    copy->setControllerStateText(std::move(fields.controllerText));
    copy->setPlayerStateIndex(fields.playerState);
    copy->setPlayerStateText(std::move(fields.playerText));
    copy->setRecorderStateIndex(fields.recorderState);
    copy->setRecorderStateText(std::move(fields.recorderText));
    copy->setDownloaderStateIndex(fields.downloaderState);
    copy->setDownloaderStateText(std::move(fields.downloaderText));
    copy->setDownloaderStateProgress(fields.progress);
    return copy;
}

void StatusCopy::CopyControllerIndex(const Status& from, Status& to)
{
    if (to.ControllerStateIndex() != from.ControllerStateIndex())
        to.setControllerStateIndex(from.ControllerStateIndex());
}

void StatusCopy::CopyPlayerIndex(const Status& from, Status& to)
{
    if (to.PlayerStateIndex() != from.PlayerStateIndex())
        to.setPlayerStateIndex(from.PlayerStateIndex());
}

void StatusCopy::CopyRecorderIndex(const Status& from, Status& to)
{
    if (to.RecorderStateIndex() != from.RecorderStateIndex())
        to.setRecorderStateIndex(from.RecorderStateIndex());
}

void StatusCopy::CopyDownloaderIndex(const Status& from, Status& to)
{
    if (to.DownloaderStateIndex() != from.DownloaderStateIndex())
        to.setDownloaderStateIndex(from.DownloaderStateIndex());
}

void StatusCopy::CopyIndexes(const Status& from, Status& to)
{
    CopyControllerIndex(from, to);
    CopyPlayerIndex(from, to);
    CopyRecorderIndex(from, to);
    CopyDownloaderIndex(from, to);
}

bool StatusCopy::UpdateStatuses(const Status& entry, Status& itemStatus)
{
    if (itemStatus.ControllerId() != entry.ControllerId())
        return false;
    CopyIndexes(entry, itemStatus);
    return true;
}

bool StatusCopy::UpdatePodcastStatuses(const Status& entry, Status& podcastStatus)
{
    // Entries without a podcast uid are turned away first; otherwise they would match a podcast
    // status whose own uid is still empty.
    if (entry.AdditionalId().isEmpty() || entry.AdditionalId() != podcastStatus.AdditionalId())
        return false;
    // The podcast status now carries the id of the episode's controller, so later lookups by
    // controller id lead to the running episode.
    podcastStatus.setControllerId(entry.ControllerId());
    CopyControllerIndex(entry, podcastStatus);
    CopyPlayerIndex(entry, podcastStatus);
    CopyDownloaderIndex(entry, podcastStatus);
    return true;
}

// Stops at the first match. Without one the view keeps its last state, so a stopped state has to
// be copied while its entry is still in the history.
void StatusCopy::UpdateFromHistory(const QList<std::shared_ptr<Status>>& history, Status& viewStatus)
{
    for (const auto& entry : history) {
        if (UpdateStatuses(*entry, viewStatus))
            return;
    }
}

} // namespace Corvane::ViewModel::StatusUpdating
