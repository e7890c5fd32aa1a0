#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Corvane::Api::Events {

// Runs one attempt after a wait, on a thread of its own (started by the first schedule), so
// that neither the XMPP loop that reported the loss nor the caller's thread waits for it.
// Threading: schedule and cancel from any thread, also from inside the attempt; the
// destructor stops.
class XmppReconnector {
public:
    explicit XmppReconnector(std::function<void()> attempt);
    ~XmppReconnector();
    XmppReconnector(const XmppReconnector&) = delete;
    XmppReconnector& operator=(const XmppReconnector&) = delete;

    // Replaces a waiting attempt.
    void schedule(std::chrono::milliseconds after);
    void cancel();
    // Cancels for good and waits for a running attempt; not from inside one.
    void stop();

private:
    void run();

    const std::function<void()> m_attempt;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_due;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace Corvane::Api::Events
