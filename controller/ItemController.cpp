#include "controller/ItemController.h"

#include "controller/StateModule.h"

namespace Corvane::Controller {

ItemController::ItemController()
    : stateOperator(std::make_unique<StateModule>())
{
}

ItemController::~ItemController() = default;

void ItemController::StopController() {}

QCoro::Task<> ItemController::StopControllerAsync()
{
    co_return;
}

QCoro::Task<> ItemController::SetControllerToZeroState(QString, QString)
{
    co_return;
}

} // namespace Corvane::Controller
