/*
 * Wraps one shared dialog description so that replacing it raises an event; changes made inside
 * the description are not announced.
 */
#pragma once

#include "platform/core/Event.h"
#include "types/ClientInfo/DialogDescriptionObject/DialogDescription.h"
#include "types/json/Contract.h"

#include <memory>

namespace Corvane::Types::ClientInfo {

// A banner in the dashboard page's dialog area.
class DashboardDialogInfo {
public:
    static const Json::Contract<DashboardDialogInfo>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& DialogDescription() const
    {
        return dialogDescription;
    }
    void
    setDialogDescription(const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value);

private:
    // Null until a description is set, so callers test the getter's result first. Ownership is
    // shared with whoever else holds the pointer.
    std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription> dialogDescription;
};

} // namespace Corvane::Types::ClientInfo
