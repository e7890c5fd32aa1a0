/*
 * Stores the footer's description and announces its replacement; the contract goes through the
 * same setter, so both ways raise PropertyChanged.
 */
#include "types/ClientInfo/FooterDialogInfo.h"

namespace Corvane::Types::ClientInfo {

void FooterDialogInfo::setDialogDescription(
    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value)
{
    // The field is replaced before the event is raised, so a handler that asks the getter gets the
    // new description, or null if null was set.
    dialogDescription = value;
    PropertyChanged.raise(QStringLiteral("DialogDescription"));
}

const Json::Contract<FooterDialogInfo>& FooterDialogInfo::contract()
{
    using T = FooterDialogInfo;
    using C = Json::Contract<T>;
    static const C contract = C("FooterDialogInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::nested<Types::ClientInfo::DialogDescriptionObject::DialogDescription>(
                                          "DialogDescription", &T::DialogDescription, &T::setDialogDescription),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
