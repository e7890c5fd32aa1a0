#pragma once

#include "viewmodel/IStatusUpdater.h"

#include <QList>

namespace Corvane::Tests {

// Stands in for the status updater: keeps every update, in order, with the downloader state the
// status had when it came (the status object itself changes on).
class RecordingStatusUpdater : public ViewModel::IStatusUpdater {
public:
    struct Seen {
        QString controllerId;
        Common::UpdateType updateType;
        Common::ShadowDownloaderState downloaderState;
    };

    void Update(std::shared_ptr<Types::LivingItems::ControllerStatus> controllerStatus,
                Common::UpdateType updateType) override
    {
        seen.append(
            {controllerStatus ? controllerStatus->ControllerId() : QString(), updateType,
             controllerStatus ? controllerStatus->DownloaderStateIndex() : Common::ShadowDownloaderState::INACTIVE});
    }

    QList<int> downloaderStates() const
    {
        QList<int> states;
        for (const Seen& one : seen)
            states.append(int(one.downloaderState));
        return states;
    }

    QList<Seen> seen;
};

} // namespace Corvane::Tests
