/*
 * Declares the station page's payload: a stream, and a current track whose changes are announced
 * when they are made through the setter.
 */
#pragma once

#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Base/BroadcastSingleViewData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <memory>

namespace Corvane::Types::Radio {

// The station page's data. CurrentlyPlaying notifies on PropertyChangedForSingleView, not on
// PropertyChanged.
class BroadcastRadioSingleStationEntityData : public Types::Base::BroadcastSingleViewData {
public:
    static const Json::Contract<BroadcastRadioSingleStationEntityData>& contract();

    Platform::Event<QString> PropertyChangedForSingleView;

    // Returns a reference to the field itself, so after a later set it shows the new track; copy
    // the pointer to keep the old one.
    const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& CurrentlyPlaying() const { return currentlyPlaying; }
    void setCurrentlyPlaying(const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& value);

    // Starts null, unlike currentlyPlaying.
    std::shared_ptr<BroadcastRadioStream> stream;
    // A new payload has an empty track record, but null can still be set, so check before
    // following it.
    std::shared_ptr<Types::Base::BroadcastCurrentPlaying> currentlyPlaying =
        std::make_shared<Types::Base::BroadcastCurrentPlaying>();
};

} // namespace Corvane::Types::Radio
