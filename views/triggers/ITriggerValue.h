#pragma once

#include "platform/core/Event.h"

class QObject;

namespace Corvane::Views {

// A trigger that tells others whether it is active, so that a composite can combine it.
// IsActiveChanged is raised (sender: the trigger) only after IsActive really changed.
class ITriggerValue {
public:
    virtual ~ITriggerValue() = default;
    virtual bool IsActive() const = 0;
    virtual Platform::Event<QObject*>& IsActiveChanged() = 0;
};

} // namespace Corvane::Views
