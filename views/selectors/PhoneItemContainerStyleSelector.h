#pragma once

#include <QString>

namespace Corvane::Types::Base {
class BroadcastBaseItem;
}

namespace Corvane::Views {

// The list row container style key of an item on a phone: the regular style for
// station, podcast and episode rows, the navigation style for every other item. Tests run top to bottom, the first match wins.
class PhoneItemContainerStyleSelector {
public:
    static QString SelectContainerCore(const Types::Base::BroadcastBaseItem* item);
};

} // namespace Corvane::Views
