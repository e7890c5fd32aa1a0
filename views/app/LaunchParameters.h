#pragma once

#include <QString>

namespace Corvane::Views {

// What a launch from one of the app's tiles asks for: Arguments "radio" or "podcast" and the
// item's id. The id came from outside: it goes into a request only as a percent-encoded value.
struct LaunchParameters {
    QString Arguments;
    QString TileId;

    bool operator==(const LaunchParameters&) const = default;
};

} // namespace Corvane::Views
