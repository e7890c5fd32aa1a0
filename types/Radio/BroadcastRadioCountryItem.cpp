/*
 * Binds the country tile to JSON on top of the label item's contract, adding the field behind UID.
 */
#include "types/Radio/BroadcastRadioCountryItem.h"

namespace Corvane::Types::Radio {

const Json::Contract<BroadcastRadioCountryItem>& BroadcastRadioCountryItem::contract()
{
    using T = BroadcastRadioCountryItem;
    using C = Json::Contract<T>;
    // Inherited members come in through extends, so they are changed in the label item's contract,
    // not here.
    static const C contract = C("BroadcastRadioCountryItem", "Corvane.Types.Radio")
                                  .extends<Types::Base::BroadcastLabelItem>()
                                  .members({
                                      C::text("countryUID", &T::countryUID),
                                  });
    return contract;
}

} // namespace Corvane::Types::Radio
