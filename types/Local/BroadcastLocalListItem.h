#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Local/BroadcastLocalFile.h"

#include <memory>

namespace Corvane::Types::Local {

// A recorded or downloaded file as the recordings page lists it.
class BroadcastLocalListItem : public Types::Base::BroadcastBaseItem {
public:
    std::shared_ptr<BroadcastLocalFile> file = std::make_shared<BroadcastLocalFile>();
};

} // namespace Corvane::Types::Local
