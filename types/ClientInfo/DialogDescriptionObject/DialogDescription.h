#pragma once

#include "types/ClientInfo/DialogDescriptionObject/DescriptionCustom.h"
#include "types/ClientInfo/DialogDescriptionObject/DescriptionGeneral.h"
#include "types/ClientInfo/DialogDescriptionObject/DescriptionInAppPage.h"
#include "types/json/Contract.h"

#include <memory>

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

// What one server-driven dialog shows: a general, a custom and an in-app-page part.
class DialogDescription {
public:
    static const Json::Contract<DialogDescription>& contract();

    std::shared_ptr<DescriptionGeneral> General;
    std::shared_ptr<DescriptionCustom> Custom;
    std::shared_ptr<DescriptionInAppPage> InAppPage;
};

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
