#pragma once

#include "types/json/Contract.h"

#include <QStringList>

#include <optional>

namespace Corvane::Types::Session {

// The API servers that discovery names, in the order the client tries them.
class DiscoveredServersModel {
public:
    static const Json::Contract<DiscoveredServersModel>& contract();

    bool isServersReal = true;
    // The default entry names no host; null (from the answer) counts as no servers.
    std::optional<QStringList> server = QStringList{QStringLiteral("")};
};

} // namespace Corvane::Types::Session
