/*
 * Declares the station page as a base view plus a payload pointer that is null until set or read.
 */
#pragma once

#include "types/Base/BroadcastSingleView.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"

#include <memory>

namespace Corvane::Types::Radio {

// The station page.
class BroadcastRadioSingleStationEntity : public Types::Base::BroadcastSingleView {
public:
    static const Json::Contract<BroadcastRadioSingleStationEntity>& contract();

    // Tells that a payload exists, not that its stream does.
    bool IsDataPresent() const { return data != nullptr; }

    std::shared_ptr<BroadcastRadioSingleStationEntityData> data;
};

} // namespace Corvane::Types::Radio
