/*
 * Unpacks the shared item pointer from a variant for ItemOf, which then casts it to the wanted
 * kind.
 */
#include "viewmodel/commands/ListItemCommand.h"

#include "viewmodel/BroadcastHomeGroupStructure.h"

namespace Corvane::ViewModel {

std::shared_ptr<Types::Base::BroadcastBaseItem> ListItemCommand::baseItemOf(const QVariant& parameter)
{
    // The match is exact: a variant made from a shared pointer to a derived item type is refused
    // too.
    if (parameter.metaType() != QMetaType::fromType<std::shared_ptr<Types::Base::BroadcastBaseItem>>())
        return nullptr;
    return parameter.value<std::shared_ptr<Types::Base::BroadcastBaseItem>>();
}

} // namespace Corvane::ViewModel
