#include "viewmodel/BackButtonHandler.h"

namespace Corvane::ViewModel {

BackButtonHandler::BackButtonHandler(QObject* parent) : QObject(parent) {}

void BackButtonHandler::ActivateComponent(CorvaneViewModel&) {}

} // namespace Corvane::ViewModel
