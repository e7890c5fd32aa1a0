/*
 * Maps the server's mirror answer to JSON as a flat record with no base. Its members are plain
 * fields bound directly, so reading or writing them raises no event and runs no check of its own.
 */
#include "types/Requests/StreamMirrors.h"

namespace Corvane::Types::Requests {

const Json::Contract<StreamMirrors>& StreamMirrors::contract()
{
    using T = StreamMirrors;
    using C = Json::Contract<T>;
    // "TYPE" is a number here but text in BroadcastRadioStream, so the two bindings are not
    // interchangeable. "mirrors" is bound to an optional list, which can tell a missing list from
    // an empty one; code that walks it must test for a value first.
    static const C contract = C("StreamMirrors", "Corvane.Types.Requests")
                                  .members({
                                      C::int32("TYPE", &T::TYPE),
                                      C::int32("bitrate", &T::bitrate),
                                      C::int32("fingerprintRecording", &T::fingerprintRecording),
                                      C::text("fingerprintSecret", &T::fingerprintSecret),
                                      C::textList("mirrors", &T::mirrors),
                                      C::text("name", &T::name),
                                      C::int32("offsetFromTagChange", &T::offsetFromTagChange),
                                      C::int32("postPad", &T::postPad),
                                      C::int32("postSearchWindowSize", &T::postSearchWindowSize),
                                      C::int32("prePad", &T::prePad),
                                      C::int32("preSearchWindowSize", &T::preSearchWindowSize),
                                      C::int32("silenceLength", &T::silenceLength),
                                      C::int32("streamType", &T::streamType),
                                      C::text("streamUID", &T::streamUID),
                                      C::int32("tags", &T::tags),
                                  });
    return contract;
}

} // namespace Corvane::Types::Requests
