/*
 * Fills in identity, media type and state for one local file, then tells listeners the controller
 * has started; stopping is left to the inherited StopWithoutStream, given this controller's own
 * text and status.
 */
#include "controller/local/LocalController.h"

#include "controller/StateModule.h"

namespace Corvane::Controller::Local {

using namespace Common;

LocalController::LocalController() = default;

LocalController::~LocalController() = default;

void LocalController::StartController(std::shared_ptr<LocalFileItem> data)
{
    status = ControllerState::STARTING;
    controllerType = ControllerType::LOCAL;
    // The entity itself must not be null, but its file may be: the id and the media type text are
    // then null strings, passed on like other values.
    const QString fileUid = data->file ? data->file->fileUID : QString();
    const QString mediaType = data->file ? data->file->mediaType : QString();
    controllerId = fileUid;
    localFileData = data;
    stateOperator = std::make_unique<StateModule>();
    const auto& controllerStatus = stateOperator->Status();
    controllerStatus->setControllerId(fileUid);
    controllerStatus->setControllerType(ControllerType::LOCAL);
    controllerStatus->setMediaType(MediaTypeOfText(mediaType));
    stateOperator->SetControllerStatus(ControllerState::STARTING, false);
    stateOperator->SetControllerStatus(ControllerState::STARTED, true);
    status = ControllerState::STARTED;
    OnControllerStarted.raise(this);
}

void LocalController::StopController() { StopWithoutStream(QStringLiteral("[Stopping local controller] : "), status); }

} // namespace Corvane::Controller::Local
