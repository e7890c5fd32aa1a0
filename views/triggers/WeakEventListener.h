#pragma once

#include <QPointer>

#include <functional>
#include <stdexcept>

namespace Corvane::Views {

// Connects a long-lived source's event to an object without keeping that object alive:
// the source holds the listener (through the subscribed OnEvent), the listener holds the
// instance through a QPointer. An event that finds the instance gone detaches instead.
// TEventArgs is empty for events that carry only their sender. UI thread only.
template <typename TInstance, typename TSource, typename... TEventArgs> class WeakEventListener {
public:
    using EventAction = std::function<void(TInstance*, TSource*, TEventArgs...)>;
    using DetachAction = std::function<void(TInstance*, WeakEventListener*)>;

    // Throws std::invalid_argument naming "instance" when there is none.
    explicit WeakEventListener(TInstance* instance)
    {
        if (!instance)
            throw std::invalid_argument("instance");
        _weakInstance = instance;
    }

    EventAction OnEventAction;
    // Removes this listener's OnEvent from the source; runs at most once.
    DetachAction OnDetachAction;

    void OnEvent(TSource* source, TEventArgs... eventArgs)
    {
        if (TInstance* instance = _weakInstance.data()) {
            if (OnEventAction)
                OnEventAction(instance, source, eventArgs...);
        } else {
            Detach();
        }
    }

    void Detach()
    {
        if (!OnDetachAction)
            return;
        // Cleared before the call: the action may drop the last reference to this listener.
        DetachAction action = std::move(OnDetachAction);
        OnDetachAction = nullptr;
        action(_weakInstance.data(), this);
    }

private:
    QPointer<TInstance> _weakInstance;
};

} // namespace Corvane::Views
