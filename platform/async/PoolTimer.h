#pragma once

#include "platform/async/Cancellation.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace Corvane::Platform {

// A periodic timer whose ticks run on QThreadPool::globalInstance(). The first tick comes one
// period after start(); a tick that falls due while the previous one still runs is skipped, so
// ticks never overlap. The schedule is kept on the shared TimerQueue, so a start costs no thread.
// An exception from the callback is logged. A timer on the UI thread is a plain QTimer.
//
// Threading: start() and stop() from any thread, also from inside a tick. stop() returns once
// no tick runs any more (except the calling tick itself); start() on a running timer stops it
// first. The destructor stops. Cancelling the token given to start() ends the ticks too: none
// starts after the cancel (a running one finishes), and isActive() turns false.
class PoolTimer {
public:
    PoolTimer() = default;
    PoolTimer(const PoolTimer&) = delete;
    PoolTimer& operator=(const PoolTimer&) = delete;
    ~PoolTimer();

    void start(std::chrono::milliseconds period, std::function<void()> callback, CancellationToken token = {});
    void stop();
    bool isActive() const;

private:
    class Run;

    mutable std::mutex m_mutex;
    std::shared_ptr<Run> m_run;
};

} // namespace Corvane::Platform
