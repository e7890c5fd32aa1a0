/*
 * Builds the JSON contract that joins a dialog's three parts, each read or written by its own
 * record's contract.
 */
#include "types/ClientInfo/DialogDescriptionObject/DialogDescription.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

const Json::Contract<DialogDescription>& DialogDescription::contract()
{
    using T = DialogDescription;
    using C = Json::Contract<T>;
    // The parts are separate pointers, null by default, so one can be present without the others.
    static const C contract = C("DialogDescription", "Corvane.Types.ClientInfo.DialogDescriptionObject")
                                  .members({
                                      C::nested<DescriptionCustom>("Custom", &T::Custom),
                                      C::nested<DescriptionGeneral>("General", &T::General),
                                      C::nested<DescriptionInAppPage>("InAppPage", &T::InAppPage),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
