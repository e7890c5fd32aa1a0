#pragma once

#include "common/ItemKinds.h"
#include "platform/core/Event.h"
#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Base {

// One entry of a browse list or a tile: base of every list item. The lower-case favourite and
// pinned fields change silently; IsFavorite and IsPinned notify.
class BroadcastBaseItem {
public:
    static const Json::Contract<BroadcastBaseItem>& contract();
    virtual ~BroadcastBaseItem() = default;

    Platform::Event<QString> PropertyChanged;

    qint32 IsFavorite() const { return isFavorite; }
    void setIsFavorite(qint32 value);
    qint32 IsPinned() const { return isPinned; }
    void setIsPinned(qint32 value);

    // The item's type key in the answer's "TYPES" table.
    QString TYPE;
    qint32 groupID = 0;
    qint32 itemID = 0;
    // 1 set, 0 not set, -1 on a fresh item.
    qint32 isFavorite = -1;
    qint32 isPinned = -1;
    QString navigationURL;
    QString customStyle;
    QString text;
    Common::BroadcastType BroadcastGroupType = Common::BroadcastType::UNKNOWN;
    Common::HeaderGroupType headerGroupType = Common::HeaderGroupType::HEADER_WITHOUT_LINE;
    Common::ItemPositionInArray itemPositionInArray = Common::ItemPositionInArray::UNSET;
};

} // namespace Corvane::Types::Base
