/*
 * Binds the station page to JSON: the page adds its payload as the nested record "data", and the
 * rest comes from the single-view base's contract.
 */
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

namespace Corvane::Types::Radio {

const Json::Contract<BroadcastRadioSingleStationEntity>& BroadcastRadioSingleStationEntity::contract()
{
    using T = BroadcastRadioSingleStationEntity;
    using C = Json::Contract<T>;
    // The template argument of nested must match the type that T::data points to.
    static const C contract = C("BroadcastRadioSingleStationEntity", "Corvane.Types.Radio")
                                  .extends<Types::Base::BroadcastSingleView>()
                                  .members({
                                      C::nested<BroadcastRadioSingleStationEntityData>("data", &T::data),
                                  });
    return contract;
}

} // namespace Corvane::Types::Radio
