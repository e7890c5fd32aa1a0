#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastListView.h"
#include "types/Base/BroadcastSingleView.h"

#include <QString>

#include <memory>
#include <typeinfo>

namespace Corvane::Types::Base {

// The result of one browse request: the full view type name and one payload. The tests are
// exact: a record of a kind derived from the one asked for does not match.
class BroadcastAnswer {
public:
    template <typename Kind> bool IsBaseItemPresent() const { return isExactly<Kind>(BroadcastItem); }
    template <typename Kind> bool IsListViewPresent() const { return isExactly<Kind>(BroadcastListViewAnswer); }
    template <typename Kind> bool IsSingleViewPresent() const { return isExactly<Kind>(BroadcastSingleViewAnswer); }

    // Set for radio answers only.
    QString TYPE;
    std::shared_ptr<BroadcastBaseItem> BroadcastItem;
    std::shared_ptr<BroadcastListView> BroadcastListViewAnswer;
    std::shared_ptr<BroadcastSingleView> BroadcastSingleViewAnswer;

private:
    template <typename Kind, typename Held> static bool isExactly(const std::shared_ptr<Held>& held)
    {
        return held && typeid(*held) == typeid(Kind);
    }
};

} // namespace Corvane::Types::Base
