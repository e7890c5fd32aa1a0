#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Base {

// The page of one item: base of every single-item page.
class BroadcastSingleView {
public:
    static const Json::Contract<BroadcastSingleView>& contract();
    virtual ~BroadcastSingleView() = default;

    QString TYPE;
    QString basePath;
    QString resource;
    qint32 revision = 0;
    bool isBackEnabled = false;
    bool isNextEnabled = false;
    bool isPreviousEnabled = false;
};

} // namespace Corvane::Types::Base
