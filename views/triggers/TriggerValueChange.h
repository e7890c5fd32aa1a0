#pragma once

#include <QVariant>

namespace Corvane::Views {

// Whether a new value of a trigger property counts as a change: another type, or another
// value of the same type. An unchanged value causes no evaluation.
class TriggerValueChange {
public:
    static bool differs(const QVariant& old, const QVariant& value)
    {
        return old.metaType() != value.metaType() || old != value;
    }
};

} // namespace Corvane::Views
