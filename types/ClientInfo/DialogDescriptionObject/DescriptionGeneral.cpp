/*
 * Builds the JSON contract that ties a dialog's caption, content, type number and modal flag to
 * their keys.
 */
#include "types/ClientInfo/DialogDescriptionObject/DescriptionGeneral.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

const Json::Contract<DescriptionGeneral>& DescriptionGeneral::contract()
{
    using T = DescriptionGeneral;
    using C = Json::Contract<T>;
    // Bound to public fields without setters, so a new caption or content is stored without any
    // event from this record.
    static const C contract = C("DescriptionGeneral", "Corvane.Types.ClientInfo.DialogDescriptionObject")
                                  .members({
                                      C::text("caption", &T::caption),
                                      C::text("content", &T::content),
                                      C::int32("dialogType", &T::dialogType),
                                      C::boolean("modal", &T::modal),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
