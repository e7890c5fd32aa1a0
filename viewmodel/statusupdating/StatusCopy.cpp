#include "viewmodel/statusupdating/StatusCopy.h"

namespace Corvane::ViewModel::StatusUpdating {

std::shared_ptr<StatusCopy::Status> StatusCopy::Of(const Status& status)
{
    auto copy = std::make_shared<Status>();
    copy->setControllerId(status.ControllerId());
    copy->setAdditionalId(status.AdditionalId());
    copy->setControllerRevision(status.ControllerRevision());
    copy->setControllerType(status.ControllerType());
    copy->setMediaType(status.MediaType());
    copy->setControllerStateIndex(status.ControllerStateIndex());
    copy->setControllerStateText(status.ControllerStateText());
    copy->setPlayerStateIndex(status.PlayerStateIndex());
    copy->setPlayerStateText(status.PlayerStateText());
    copy->setRecorderStateIndex(status.RecorderStateIndex());
    copy->setRecorderStateText(status.RecorderStateText());
    copy->setDownloaderStateIndex(status.DownloaderStateIndex());
    copy->setDownloaderStateText(status.DownloaderStateText());
    copy->setDownloaderStateProgress(status.DownloaderStateProgress());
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
    if (entry.AdditionalId().isEmpty() || entry.AdditionalId() != podcastStatus.AdditionalId())
        return false;
    podcastStatus.setControllerId(entry.ControllerId());
    CopyControllerIndex(entry, podcastStatus);
    CopyPlayerIndex(entry, podcastStatus);
    CopyDownloaderIndex(entry, podcastStatus);
    return true;
}

void StatusCopy::UpdateFromHistory(const QList<std::shared_ptr<Status>>& history, Status& viewStatus)
{
    for (const auto& entry : history) {
        if (UpdateStatuses(*entry, viewStatus))
            return;
    }
}

} // namespace Corvane::ViewModel::StatusUpdating
