#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <memory>

namespace Corvane::Types::Radio {

// A station entry: its stream and the track it plays now. CurrentlyPlaying notifies on
// PropertyChangedForRadioList, not on PropertyChanged.
class BroadcastRadioListItem : public Types::Base::BroadcastBaseItem {
public:
    static const Json::Contract<BroadcastRadioListItem>& contract();

    Platform::Event<QString> PropertyChangedForRadioList;

    const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& CurrentlyPlaying() const { return currentlyPlaying; }
    void setCurrentlyPlaying(const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& value);

    bool IsStreamExist() const { return stream != nullptr; }
    bool IsCurrentlyPlayingExist() const { return currentlyPlaying != nullptr; }

    std::shared_ptr<BroadcastRadioStream> stream;
    std::shared_ptr<Types::Base::BroadcastCurrentPlaying> currentlyPlaying;
};

} // namespace Corvane::Types::Radio
