#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {

// One group of a grouped browse page: its title, the item its header opens (none for a group
// without a header) and its tiles. The header item's headerGroupType picks the header's lines.
class BroadcastHomeGroupStructure {
public:
    QString Title;
    std::shared_ptr<Types::Base::BroadcastBaseItem> HeaderItem;
    QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> Items;
};

} // namespace Corvane::ViewModel

Q_DECLARE_METATYPE(std::shared_ptr<Corvane::ViewModel::BroadcastHomeGroupStructure>)
Q_DECLARE_METATYPE(std::shared_ptr<Corvane::Types::Base::BroadcastBaseItem>)
