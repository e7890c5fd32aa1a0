#pragma once

#include <QObject>

namespace Corvane::ViewModel {

class CorvaneViewModel;

// The commands the pages and context menus bind to.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class CommandControllerModule : public QObject {
    Q_OBJECT

public:
    explicit CommandControllerModule(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    void ActivateModule(CorvaneViewModel& corvaneViewModel);
};

} // namespace Corvane::ViewModel
