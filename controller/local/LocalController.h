#pragma once

#include "common/ControllerStates.h"
#include "controller/ItemController.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"

#include <memory>

namespace Corvane::Controller::Local {

// The controller of one local file (a recording or a downloaded episode) that the player plays.
//
// Threading: started and stopped from the UI thread.
class LocalController : public ItemController {
public:
    using LocalFileItem = Types::Local::BroadcastLocalSingleFileEntity;

    LocalController();
    ~LocalController() override;

    void StartController(std::shared_ptr<LocalFileItem> localFileData);
    void StopController() override;

    const std::shared_ptr<LocalFileItem>& LocalFileData() const { return localFileData; }
    Common::ControllerState Status() const { return status; }

private:
    std::shared_ptr<LocalFileItem> localFileData;
    Common::ControllerState status = Common::ControllerState::NONE;
};

} // namespace Corvane::Controller::Local
