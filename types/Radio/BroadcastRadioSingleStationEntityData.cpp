/*
 * Keeps the station page's current track and binds the payload to JSON. A track set through
 * setCurrentlyPlaying is stored and then announced to the subscribers of
 * PropertyChangedForSingleView. The contract reaches the same field by a second key that skips the
 * setter.
 */
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"

namespace Corvane::Types::Radio {

void BroadcastRadioSingleStationEntityData::setCurrentlyPlaying(
    const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& value)
{
    currentlyPlaying = value;
    // The text is the accessor's name with a capital C, not the field's, and handlers that compare
    // it must use that spelling.
    PropertyChangedForSingleView.raise(QStringLiteral("CurrentlyPlaying"));
}

const Json::Contract<BroadcastRadioSingleStationEntityData>& BroadcastRadioSingleStationEntityData::contract()
{
    using T = BroadcastRadioSingleStationEntityData;
    using C = Json::Contract<T>;
    // Both track keys are bound to one field, but only "CurrentlyPlaying" raises the event when it
    // is set; "currentlyPlaying" goes in silently.
    static const C contract = C("BroadcastRadioSingleStationEntityData", "Corvane.Types.Radio")
                                  .extends<Types::Base::BroadcastSingleViewData>()
                                  .members({
                                      C::nested<Types::Base::BroadcastCurrentPlaying>(
                                          "CurrentlyPlaying", &T::CurrentlyPlaying, &T::setCurrentlyPlaying),
                                      C::nested<Types::Base::BroadcastCurrentPlaying>("currentlyPlaying",
                                                                                      &T::currentlyPlaying),
                                      C::nested<BroadcastRadioStream>("stream", &T::stream),
                                  });
    return contract;
}

} // namespace Corvane::Types::Radio
