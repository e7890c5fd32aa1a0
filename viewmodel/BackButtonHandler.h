#pragma once

#include "platform/core/EventSubscription.h"

#include <QCoroTask>
#include <QObject>

namespace Corvane::ViewModel {

class ActivePageModel;
class CorvaneViewModel;
class FrameNavigatorViewModel;
class NavigationControllerModule;

namespace Ports {
class BackSource;
}

// The answer to the window's back requests (Alt+Left, the mouse's back button, the back key,
// the in-app back button: all arrive through the one BackSource). With the page navigation's
// back button on, the radio and podcast trees ask the server for the previous view, a local
// file returns to the recordings page and every other page to the dashboard; with it off,
// registration returns to sign-in, the debug page to the settings page and every other page
// to the dashboard. On the dashboard the request is left unhandled.
//
// It subscribes once, however often the modules are activated, and always works with the
// navigation module's current view models. A failure of the server's back is logged and
// leaves the page as it is. Inert until ActivateComponent. The constructor subscribes to
// nothing, starts no timer and sends nothing. UI thread only.
class BackButtonHandler : public QObject {
    Q_OBJECT

public:
    explicit BackButtonHandler(QObject* parent = nullptr);
    ~BackButtonHandler() override;

    // The window's back requests; not owned, none to stop listening. The main page hands it
    // over once; a handler already activated listens to it at once.
    void SetBackSource(Ports::BackSource* source);
    // Takes the central view model's active page, frame navigator and navigation module and
    // starts listening, unless it already does.
    void ActivateComponent(CorvaneViewModel& corvaneViewModel);

private:
    void Subscribe();
    void BackButtonHandler_BackRequested(bool& handled);
    QCoro::Task<> GoBack();
    void GoToDashboard();

    CorvaneViewModel* corvaneViewModel = nullptr;
    ActivePageModel* activePage = nullptr;
    FrameNavigatorViewModel* frameNavigator = nullptr;
    NavigationControllerModule* navigationController = nullptr;
    Ports::BackSource* backSource = nullptr;
    Platform::EventSubscription backSubscription;
};

} // namespace Corvane::ViewModel
