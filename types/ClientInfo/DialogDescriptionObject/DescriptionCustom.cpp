/*
 * Builds the JSON contract for a dialog's layout: position and size are nested records with
 * contracts of their own, style a plain number.
 */
#include "types/ClientInfo/DialogDescriptionObject/DescriptionCustom.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

const Json::Contract<DescriptionCustom>& DescriptionCustom::contract()
{
    using T = DescriptionCustom;
    using C = Json::Contract<T>;
    // Bound straight to the public fields, so no setter runs when a value is stored.
    static const C contract = C("DescriptionCustom", "Corvane.Types.ClientInfo.DialogDescriptionObject")
                                  .members({
                                      C::nested<Pos>("pos", &T::pos),
                                      C::nested<Size>("size", &T::size),
                                      C::int32("style", &T::style),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
