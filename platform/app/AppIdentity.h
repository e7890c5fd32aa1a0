#pragma once

#include <QLatin1String>

namespace Corvane::Platform {

// The app's one reverse-DNS name: its name on the session bus, the base name of its desktop
// entry and its media-player identity share it, so the desktop finds one app behind all three.
class AppIdentity {
public:
    AppIdentity() = delete;

    static constexpr QLatin1String ApplicationId{"com.corvane.Corvane"};
    // Where the app's interfaces sit on the bus: the name with dots as slashes.
    static constexpr QLatin1String ObjectPath{"/com/corvane/Corvane"};
};

} // namespace Corvane::Platform
