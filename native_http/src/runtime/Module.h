#pragma once

namespace Restova::Runtime {

// Counts what a client may still hold of the component: objects and strings.
class Module {
public:
    static void objectCreated() noexcept;
    static void objectDestroyed() noexcept;
    static void stringCreated() noexcept;
    static void stringDestroyed() noexcept;
    static bool canUnload() noexcept;
};

} // namespace Restova::Runtime
