#pragma once

// The objects the central view model hands to its modules' activation steps, declared once for
// the module headers that only pass them on.

namespace Corvane::ViewModel {
class ActivePageModel;
class FrameNavigatorViewModel;
class NavigationControllerModule;
} // namespace Corvane::ViewModel

namespace Corvane::ViewModel::Modules::Session {
class SessionControllerModule;
}

namespace Corvane::ViewModel::Modules::Request {
class RequestControllerModule;
}

namespace Corvane::ViewModel::Modules::Controller {
class ControllersOperationModule;
}
