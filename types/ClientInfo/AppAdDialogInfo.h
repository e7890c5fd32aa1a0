#pragma once

#include "platform/core/Event.h"
#include "types/ClientInfo/DialogDescriptionObject/DialogDescription.h"
#include "types/json/Contract.h"

#include <memory>

namespace Corvane::Types::ClientInfo {

// An app advertisement.
class AppAdDialogInfo {
public:
    static const Json::Contract<AppAdDialogInfo>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& DialogDescription() const
    {
        return dialogDescription;
    }
    void
    setDialogDescription(const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value);

    // A description with a general part whose content is neither null nor empty (blanks count).
    bool IsAdInfoPresents() const;

private:
    std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription> dialogDescription;
};

} // namespace Corvane::Types::ClientInfo
