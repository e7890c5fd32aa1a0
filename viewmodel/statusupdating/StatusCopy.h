#pragma once

#include "types/LivingItems/ControllerStatus.h"

#include <QList>

#include <memory>

namespace Corvane::ViewModel::StatusUpdating {

// How statuses pass from the controllers to the screen. A controller's own status object stays
// the controller's: the screen works on copies, taken where the controller publishes.
class StatusCopy {
public:
    StatusCopy() = delete;

    using Status = Types::LivingItems::ControllerStatus;

    // Every field of a status, as a plain value: taking them shares the texts and allocates
    // nothing, so a raising thread can take them in place.
    struct Fields {
        QString controllerId;
        QString additionalId;
        qint32 revision = 0;
        Common::ControllerType controllerType = Common::ControllerType::UNKNOWN;
        Common::MediaType mediaType = Common::MediaType::UNKNOWN;
        Common::ControllerState controllerState{};
        QString controllerText;
        Common::ShadowPlayerState playerState = Common::ShadowPlayerState::STOPPED;
        QString playerText;
        Common::ShadowRecorderState recorderState = Common::ShadowRecorderState::STOPPED;
        QString recorderText;
        Common::ShadowDownloaderState downloaderState = Common::ShadowDownloaderState::INACTIVE;
        QString downloaderText;
        qint32 progress = 0;
    };

    // A new object with every field of status (its change handlers not).
    static std::shared_ptr<Status> Of(const Status& status);
    static void Take(const Status& status, Fields& into);
    // A new object with the fields, which are moved out.
    static std::shared_ptr<Status> Make(Fields& fields);
    // Copies one index when it differs, with the target's notice; equal values raise nothing.
    static void CopyControllerIndex(const Status& from, Status& to);
    static void CopyPlayerIndex(const Status& from, Status& to);
    static void CopyRecorderIndex(const Status& from, Status& to);
    static void CopyDownloaderIndex(const Status& from, Status& to);
    // All four, controller, player, recorder, downloader.
    static void CopyIndexes(const Status& from, Status& to);
    // An item's status takes a history entry's indexes when their controller ids match.
    static bool UpdateStatuses(const Status& entry, Status& itemStatus);
    // A podcast's status takes the state of a running episode of it (matched by the podcast uid,
    // which must not be empty), but not its recorder state.
    static bool UpdatePodcastStatuses(const Status& entry, Status& podcastStatus);
    // A single view's status takes the indexes of the first history entry of its controller.
    static void UpdateFromHistory(const QList<std::shared_ptr<Status>>& history, Status& viewStatus);
};

} // namespace Corvane::ViewModel::StatusUpdating
