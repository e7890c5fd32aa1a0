#pragma once

#include "types/Base/BroadcastListPage.h"

namespace Corvane::Types::Radio {

// A radio list page (home, browse, search, favourite and recording lists).
class BroadcastRadioListView : public Types::Base::BroadcastListPage<BroadcastRadioListView> {
public:
    static const Json::Contract<BroadcastRadioListView>& contract();
};

} // namespace Corvane::Types::Radio
