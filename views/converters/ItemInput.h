#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QVariant>

#include <memory>

namespace Corvane::Views {

// Records reach markup in a QVariant as std::shared_ptr: an item as its own type or as
// std::shared_ptr<BroadcastBaseItem>. This reads either form as T; null for anything else.
class ItemInput {
public:
    template <typename T> static std::shared_ptr<T> as(const QVariant& value)
    {
        if (value.metaType() == QMetaType::fromType<std::shared_ptr<T>>())
            return value.value<std::shared_ptr<T>>();
        if constexpr (std::is_base_of_v<Types::Base::BroadcastBaseItem, T>) {
            if (value.metaType() == QMetaType::fromType<std::shared_ptr<Types::Base::BroadcastBaseItem>>())
                return std::dynamic_pointer_cast<T>(value.value<std::shared_ptr<Types::Base::BroadcastBaseItem>>());
        }
        return nullptr;
    }
};

} // namespace Corvane::Views
