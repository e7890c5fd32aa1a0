#pragma once

#include <QObject>

namespace Corvane::ViewModel {

// A view model that a later activation of the modules replaces. Before it is dropped it gets
// deactivate(): its subscriptions go and its timers stop, and from then on it reacts to
// nothing, so two activations never leave two of it listening. UI thread only.
class ReplaceableViewModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Idempotent.
    virtual void deactivate() = 0;
};

} // namespace Corvane::ViewModel
