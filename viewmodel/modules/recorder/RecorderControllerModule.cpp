/*
 * Builds the recording objects on activation and owns them; the radio recorder wraps the
 * component, so the component is made first.
 */
#include "viewmodel/modules/recorder/RecorderControllerModule.h"

#include "viewmodel/modules/recorder/RadioRecorder.h"
#include "viewmodel/modules/recorder/RecorderComponent.h"

namespace Corvane::ViewModel::Modules::Recorder {

RecorderControllerModule::RecorderControllerModule(QObject* parent) : QObject(parent) {}

// Defined here, where RadioRecorder is a complete type, as the unique_ptr member needs for its
// deletion.
RecorderControllerModule::~RecorderControllerModule() = default;

void RecorderControllerModule::ActivateModule(ActivePageModel&, Session::SessionControllerModule& session,
                                              Request::RequestControllerModule& request,
                                              Controller::ControllersOperationModule& controllers,
                                              FrameNavigatorViewModel&, NavigationControllerModule&)
{
    // A repeated activation replaces both objects, so pointers handed out by RadioRecorder()
    // before it no longer hold.
    recorderComponent = std::make_shared<RecorderComponent>(session, request, controllers);
    radioRecorder = std::make_unique<Recorder::RadioRecorder>(recorderComponent);
}

} // namespace Corvane::ViewModel::Modules::Recorder
