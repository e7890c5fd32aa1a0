#pragma once

#include <QString>

namespace Corvane::Common {

// Layout facts that go with browse requests.
class Helper {
public:
    Helper() = delete;

    static bool IsLandscapeOrientation();
    // "normal" unless the layout setting is exactly "List", then "".
    static QString GetTilemodeStatus();
    static bool IsCurrentViewUseTiles();
};

} // namespace Corvane::Common
