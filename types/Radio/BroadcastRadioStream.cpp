/*
 * Holds the status setter of a radio stream and the stream's JSON contract. Code that replaces the
 * status goes through setStatus, which stores the pointer and then tells the subscribers of
 * PropertyChanged. The contract uses the same accessor pair for "Status", while the remaining
 * members are bound directly to public fields and raise nothing.
 */
#include "types/Radio/BroadcastRadioStream.h"

namespace Corvane::Types::Radio {

// Does not compare old and new, so setting the same status twice raises the event twice. Changes
// made inside the status object do not pass through here and raise nothing on the stream.
void BroadcastRadioStream::setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value)
{
    // Must come before the raise, or handlers that call Status would get the previous object.
    status = value;
    PropertyChanged.raise(QStringLiteral("Status"));
}

const Json::Contract<BroadcastRadioStream>& BroadcastRadioStream::contract()
{
    using T = BroadcastRadioStream;
    using C = Json::Contract<T>;
    // The keys stand in plain character-code order: capitals first, and "logoDominantColor" before
    // "logo_h" because D (68) comes before the underscore (95). "Status" needs the accessors since
    // its field is private.
    static const C contract = C("BroadcastRadioStream", "Corvane.Types.Radio")
                                  .members({
                                      C::nested<Types::LivingItems::ControllerStatus>("Status", &T::Status,
                                                                                      &T::setStatus),
                                      C::text("TYPE", &T::TYPE),
                                      C::int32("bitrate", &T::bitrate),
                                      C::text("country", &T::country),
                                      C::int32("cutQuality", &T::cutQuality),
                                      C::text("flag", &T::flag),
                                      C::textList("genreNames", &T::genreNames),
                                      C::text("logo", &T::logo),
                                      C::text("logoDominantColor", &T::logoDominantColor),
                                      C::int32("logo_h", &T::logo_h),
                                      C::int32("logo_w", &T::logo_w),
                                      C::text("name", &T::name),
                                      C::int32("perfectCuts", &T::perfectCuts),
                                      C::int32("ranking", &T::ranking),
                                      C::text("stationUID", &T::stationUID),
                                      C::text("streamDisplayType", &T::streamDisplayType),
                                      C::int32("streamType", &T::streamType),
                                      C::text("streamUID", &T::streamUID),
                                      C::int32("tags", &T::tags),
                                      C::text("web", &T::web),
                                  });
    return contract;
}

} // namespace Corvane::Types::Radio
