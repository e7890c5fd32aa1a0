#pragma once

#include "types/json/Contract.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

// The in-app-page part of a dialog.
class DescriptionInAppPage {
public:
    static const Json::Contract<DescriptionInAppPage>& contract();

    qint32 height = 0;
};

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
