#pragma once

#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "platform/core/Event.h"

#include <QCoroTask>
#include <QString>

#include <atomic>
#include <memory>

namespace Corvane::Controller {

class StateModule;

// What every item controller (station, episode, local file) shares: its identity, its role
// flags, its four life-cycle events and the operations its owner calls.
//
// Threading: events may be subscribed and raised from any thread; the flags may be read from
// any thread. The texts are set by the controller's own start and session switch.
class ItemController {
public:
    using ControllerStarted = Platform::Event<ItemController*>;
    using ControllerErrorStarting = Platform::Event<ItemController*>;
    using ControllerStopped = Platform::Event<ItemController*>;

    ItemController();
    virtual ~ItemController();
    ItemController(const ItemController&) = delete;
    ItemController& operator=(const ItemController&) = delete;

    ControllerStarted OnControllerStarted;
    ControllerErrorStarting OnControllerErrorStarting;
    ControllerStopped OnControllerStopped;
    ControllerStarted OnControllerReadyToRemove;

    virtual void StopController();
    virtual QCoro::Task<> StopControllerAsync();
    virtual QCoro::Task<> SetControllerToZeroState(QString sessionId, QString corvaneServer);

    Common::ControllerType Type() const { return controllerType.load(); }
    void setType(Common::ControllerType value) { controllerType = value; }
    StateModule& StateOperator() const { return *stateOperator; }
    const QString& SessionId() const { return sessionId; }
    void setSessionId(const QString& value) { sessionId = value; }
    const QString& CorvaneServer() const { return corvaneServer; }
    void setCorvaneServer(const QString& value) { corvaneServer = value; }
    const QString& ControllerId() const { return controllerId; }
    void setControllerId(const QString& value) { controllerId = value; }
    const QString& ControllerGuid() const { return controllerGuid; }
    void setControllerGuid(const QString& value) { controllerGuid = value; }
    bool IsPlayingController() const { return isPlayingController; }
    void setIsPlayingController(bool value) { isPlayingController = value; }
    bool IsRecordingController() const { return isRecordingController; }
    void setIsRecordingController(bool value) { isRecordingController = value; }
    bool IsDownloadingController() const { return isDownloadingController; }
    void setIsDownloadingController(bool value) { isDownloadingController = value; }
    bool Terminated() const { return terminated; }
    void setTerminated(bool value) { terminated = value; }

protected:
    // The stop of a controller without a stream of its own (episode, local file): the log
    // line, every state to its end, the role flags cleared, then stopped and ready to remove.
    void StopWithoutStream(const QString& logText, Common::ControllerState& status);
    // The media type of an episode's or a file's "audio"/"video" text.
    static Common::MediaType MediaTypeOfText(const QString& mediaType);

    std::atomic<Common::ControllerType> controllerType{Common::ControllerType::UNKNOWN};
    std::unique_ptr<StateModule> stateOperator;
    QString sessionId;
    QString corvaneServer;
    QString controllerId;
    QString controllerGuid;
    std::atomic<bool> isPlayingController{false};
    std::atomic<bool> isRecordingController{false};
    std::atomic<bool> isDownloadingController{false};
    std::atomic<bool> terminated{false};
};

} // namespace Corvane::Controller
