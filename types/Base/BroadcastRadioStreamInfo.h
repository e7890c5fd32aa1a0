#pragma once

#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/json/Contract.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Base {

// The facts of a station that its own page shows.
class BroadcastRadioStreamInfo {
public:
    static const Json::Contract<BroadcastRadioStreamInfo>& contract();

    QString StreamUid;
    std::shared_ptr<Types::Radio::BroadcastRadioListItem> RadiostationInfo;
    std::shared_ptr<BroadcastCurrentPlaying> XmppInfo;
    bool CanRecordContinue = false;
    bool CanRecordApart = false;
    bool IsRecording = false;
};

} // namespace Corvane::Types::Base
