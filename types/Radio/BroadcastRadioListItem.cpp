/*
 * Stores the track of a station entry with a change notice, and binds the entry to JSON. The track
 * has two keys there, one that goes through the setter and one that writes the field directly.
 */
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::Types::Radio {

// Raises the event on each call, even for null or for the pointer already held.
void BroadcastRadioListItem::setCurrentlyPlaying(const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& value)
{
    // Stored before the event, so a handler that reads CurrentlyPlaying sees the new track.
    currentlyPlaying = value;
    PropertyChangedForRadioList.raise(QStringLiteral("CurrentlyPlaying"));
}

const Json::Contract<BroadcastRadioListItem>& BroadcastRadioListItem::contract()
{
    using T = BroadcastRadioListItem;
    using C = Json::Contract<T>;
    // "CurrentlyPlaying" and "currentlyPlaying" differ only in the first letter's case and share
    // one field.
    static const C contract = C("BroadcastRadioListItem", "Corvane.Types.Radio")
                                  .extends<Types::Base::BroadcastBaseItem>()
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
