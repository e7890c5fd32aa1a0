#include "viewmodel/modules/size/SizeControllerModule.h"

namespace Corvane::ViewModel::Modules::Size {

SizeControllerModule::SizeControllerModule(QObject* parent) : QObject(parent) {}

void SizeControllerModule::ActivateModule(ViewModel::CorvaneViewModel&) {}

} // namespace Corvane::ViewModel::Modules::Size
