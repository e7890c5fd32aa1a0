/*
 * Maps the stream facts of a station to JSON, with the station and the current track as nested
 * records.
 */
#include "types/Base/BroadcastRadioStreamInfo.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastRadioStreamInfo>& BroadcastRadioStreamInfo::contract()
{
    using T = BroadcastRadioStreamInfo;
    using C = Json::Contract<T>;
    // Both nested pointers start null, so a record that was never filled has neither station nor
    // track; test each before use. The recording flags start false, so nothing counts as
    // recordable until it is set.
    static const C contract = C("BroadcastRadioStreamInfo", "Corvane.Types.Base")
                                  .members({
                                      C::boolean("CanRecordApart", &T::CanRecordApart),
                                      C::boolean("CanRecordContinue", &T::CanRecordContinue),
                                      C::boolean("IsRecording", &T::IsRecording),
                                      C::nested<Types::Radio::BroadcastRadioListItem>("RadiostationInfo",
                                                                                      &T::RadiostationInfo),
                                      C::text("StreamUid", &T::StreamUid),
                                      C::nested<BroadcastCurrentPlaying>("XmppInfo", &T::XmppInfo),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
