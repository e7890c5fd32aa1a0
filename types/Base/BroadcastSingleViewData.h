#pragma once

#include "platform/core/Event.h"
#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Base {

// The item part of a single-item page: base of the pages' data records.
class BroadcastSingleViewData {
public:
    static const Json::Contract<BroadcastSingleViewData>& contract();
    virtual ~BroadcastSingleViewData() = default;

    Platform::Event<QString> PropertyChanged;

    qint32 IsFavorite() const { return isFavorite; }
    void setIsFavorite(qint32 value);
    qint32 IsPinned() const { return isPinned; }
    void setIsPinned(qint32 value);

    QString TYPE;
    QString navigationURL;
    qint32 itemID = 0;
    qint32 isFavorite = -1;
    qint32 isPinned = -1;
};

} // namespace Corvane::Types::Base
