/*
 * Builds the JSON contract that ties the size's two dimensions and its type number to their keys.
 */
#include "types/ClientInfo/DialogDescriptionObject/Size.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

const Json::Contract<Size>& Size::contract()
{
    using T = Size;
    using C = Json::Contract<T>;
    // Each entry pairs a key with a field by hand, so a new field stays out of the contract until
    // it is listed.
    static const C contract = C("Size", "Corvane.Types.ClientInfo.DialogDescriptionObject")
                                  .members({
                                      C::int32("dimension_x", &T::dimension_x),
                                      C::int32("dimension_y", &T::dimension_y),
                                      C::int32("type", &T::type),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
