/*
 * Stores the banner's description and announces its replacement. The contract is bound to the
 * getter and setter, not the field, so a description stored through it raises PropertyChanged as
 * well.
 */
#include "types/ClientInfo/DashboardDialogInfo.h"

namespace Corvane::Types::ClientInfo {

void DashboardDialogInfo::setDialogDescription(
    const std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>& value)
{
    dialogDescription = value;
    PropertyChanged.raise(QStringLiteral("DialogDescription"));
}

const Json::Contract<DashboardDialogInfo>& DashboardDialogInfo::contract()
{
    using T = DashboardDialogInfo;
    using C = Json::Contract<T>;
    // The type is written with its namespace because inside this class DialogDescription means the
    // getter.
    static const C contract = C("DashboardDialogInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::nested<Types::ClientInfo::DialogDescriptionObject::DialogDescription>(
                                          "DialogDescription", &T::DialogDescription, &T::setDialogDescription),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
