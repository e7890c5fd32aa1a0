/*
 * Holds an advertisement's dialog description, announces its replacement and tells whether it has
 * content to show; the contract is bound to the same getter and setter that code uses.
 */
#include "types/ClientInfo/AppAdDialogInfo.h"

namespace Corvane::Types::ClientInfo {

void AppAdDialogInfo::setDialogDescription(
    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value)
{
    dialogDescription = value;
    PropertyChanged.raise(QStringLiteral("DialogDescription"));
}

bool AppAdDialogInfo::IsAdInfoPresents() const
{
    // The order matters: each pointer is tested before it is followed, so a missing description or
    // General part gives false instead of a null access.
    return dialogDescription && dialogDescription->General && !dialogDescription->General->content.isEmpty();
}

const Json::Contract<AppAdDialogInfo>& AppAdDialogInfo::contract()
{
    using T = AppAdDialogInfo;
    using C = Json::Contract<T>;
    static const C contract = C("AppAdDialogInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::nested<Types::ClientInfo::DialogDescriptionObject::DialogDescription>(
                                          "DialogDescription", &T::DialogDescription, &T::setDialogDescription),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
