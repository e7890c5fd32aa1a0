#pragma once

#include <functional>

namespace Corvane::Platform {

// The order in which the process ends, owned by main(). Made in main() right after the
// QCoreApplication (so it ends while the application still exists) and destroyed before main()
// returns, it
//   1. runs the shutdown steps the process-wide services added, last added first: each ends
//      the threads of its service (the XMPP loop, the download transfers, the keychain);
//   2. ends the timer thread of the awaitables; timers that had not fired never will;
//   3. waits for the work on the thread pool, frees OpenSSL's state on each pool thread and
//      ends them; pool timers start no tick from step 1 on (pool threads never expire before);
// so every thread that ran a TLS transfer has ended before OpenSSL's exit handler runs, and no
// exit handler touches Qt.
//
// Threading: make and destroy it on the main thread, one at a time; addShutdownStep and
// endingNow from any thread. A step runs on the main thread and must not throw (what one
// throws is logged).
class ProcessLifetime {
public:
    ProcessLifetime();
    ~ProcessLifetime();
    ProcessLifetime(const ProcessLifetime&) = delete;
    ProcessLifetime& operator=(const ProcessLifetime&) = delete;

    // How a process-wide service ends, added when the service starts. Steps are kept until a
    // lifetime ends; in a program that makes none they never run.
    static void addShutdownStep(std::function<void()> step);
    // True from the start of the end on.
    static bool endingNow();
};

} // namespace Corvane::Platform
