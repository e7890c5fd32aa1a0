#pragma once

#include <QObject>

namespace Corvane::ViewModel {

class CorvaneViewModel;

// The answer to the window's back requests: by the page on screen, the server's previous view,
// the recordings page or the dashboard. Inert until ActivateComponent.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class BackButtonHandler : public QObject {
    Q_OBJECT

public:
    explicit BackButtonHandler(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    void ActivateComponent(CorvaneViewModel& corvaneViewModel);
};

} // namespace Corvane::ViewModel
