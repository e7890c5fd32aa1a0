#pragma once

#include "types/Session/DiscoveredServersModel.h"

#include <QString>

namespace Corvane::ViewModel {

// Where a station's flag picture is: the server names flags by a path on the first discovered
// server, or now and then by a whole address.
class StationFlagAddress {
public:
    StationFlagAddress() = delete;

    // A relative path P becomes "https://" + the first server + "/" + P (one slash between
    // them); an address with a scheme, an empty flag, or a flag with no server to put in front
    // stays as it is.
    static QString Absolute(const QString& flag, const Types::Session::DiscoveredServersModel* servers);
};

} // namespace Corvane::ViewModel
