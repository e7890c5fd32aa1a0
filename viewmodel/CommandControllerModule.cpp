/*
 * A plain QObject whose activation step takes the view model and does nothing.
 */
#include "viewmodel/CommandControllerModule.h"

namespace Corvane::ViewModel {

CommandControllerModule::CommandControllerModule(QObject* parent) : QObject(parent) {}

void CommandControllerModule::ActivateModule(CorvaneViewModel&) {}

} // namespace Corvane::ViewModel
