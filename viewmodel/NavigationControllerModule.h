#pragma once

#include <QObject>

namespace Corvane::ViewModel {

class CorvaneViewModel;

// The view models of the list pages, the page navigation, the status updater and the tiles,
// a new set for each activation.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class NavigationControllerModule : public QObject {
    Q_OBJECT

public:
    explicit NavigationControllerModule(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    void ActivateModule(CorvaneViewModel& corvaneViewModel);
};

} // namespace Corvane::ViewModel
