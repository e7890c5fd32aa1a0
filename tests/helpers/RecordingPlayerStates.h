#pragma once

#include "controller/ControllerStatusUpdater.h"
#include "platform/core/EventSubscription.h"
#include "viewmodel/IStatusUpdater.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace Corvane::Tests {

// The player states that reach a screen: those handed to the status updater (statuses of items
// without a controller yet) and those the controllers publish on the status hub, in order, with
// the state each status had when it came (the status object itself changes on).
class RecordingPlayerStates : public ViewModel::IStatusUpdater {
public:
    struct Seen {
        QString controllerId;
        Common::ShadowPlayerState playerState;
        Common::ControllerState controllerState;
        // Handed to the status updater, not published by a controller.
        bool handed;
    };

    RecordingPlayerStates()
    {
        m_published = Controller::ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.subscribe(
            [this](std::shared_ptr<Types::LivingItems::ControllerStatus> status, Common::UpdateType type) {
                if (type == Common::UpdateType::PLAYER)
                    take(status, false);
            });
    }

    void Update(std::shared_ptr<Types::LivingItems::ControllerStatus> controllerStatus,
                Common::UpdateType updateType) override
    {
        if (updateType == Common::UpdateType::PLAYER)
            take(controllerStatus, true);
    }

    QList<Seen> seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }

    // The player states of one item, in order.
    QList<Common::ShadowPlayerState> statesOf(const QString& controllerId) const
    {
        QList<Common::ShadowPlayerState> states;
        for (const Seen& one : seen()) {
            if (one.controllerId == controllerId)
                states.append(one.playerState);
        }
        return states;
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_seen.clear();
    }

private:
    void take(const std::shared_ptr<Types::LivingItems::ControllerStatus>& status, bool handed)
    {
        if (!status)
            return;
        QMutexLocker lock(&m_mutex);
        m_seen.append({status->ControllerId(), status->PlayerStateIndex(), status->ControllerStateIndex(), handed});
    }

    mutable QMutex m_mutex;
    QList<Seen> m_seen;
    Platform::EventSubscription m_published;
};

} // namespace Corvane::Tests
