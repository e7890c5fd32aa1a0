#pragma once

#include "types/Base/BroadcastSingleView.h"
#include "types/Local/BroadcastLocalFile.h"

#include <memory>

namespace Corvane::Types::Local {

// The page of a file on the device; kept in the settings while it plays.
class BroadcastLocalSingleFileEntity : public Types::Base::BroadcastSingleView {
public:
    static const Json::Contract<BroadcastLocalSingleFileEntity>& contract();

    std::shared_ptr<BroadcastLocalFile> file = std::make_shared<BroadcastLocalFile>();
};

} // namespace Corvane::Types::Local
