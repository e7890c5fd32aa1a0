/*
 * Builds the JSON contract that ties the position's two distances and its type number to their
 * keys.
 */
#include "types/ClientInfo/DialogDescriptionObject/Pos.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

const Json::Contract<Pos>& Pos::contract()
{
    using T = Pos;
    using C = Json::Contract<T>;
    // The keys equal the field names, but each is a separate text, so renaming a field leaves its
    // key unchanged.
    static const C contract = C("Pos", "Corvane.Types.ClientInfo.DialogDescriptionObject")
                                  .members({
                                      C::int32("dist_x", &T::dist_x),
                                      C::int32("dist_y", &T::dist_y),
                                      C::int32("type", &T::type),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
