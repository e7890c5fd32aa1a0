#include "viewmodel/NavigationControllerModule.h"

namespace Corvane::ViewModel {

NavigationControllerModule::NavigationControllerModule(QObject* parent) : QObject(parent) {}

void NavigationControllerModule::ActivateModule(CorvaneViewModel&) {}

} // namespace Corvane::ViewModel
