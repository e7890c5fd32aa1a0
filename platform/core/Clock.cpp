/*
 * Supplies wall-clock and monotonic time from the system or from a clock that moves only when told
 * to. The current clock is held by PlatformServices, so replacing it there affects callers that go
 * through Clock::current().
 */
#include "platform/core/Clock.h"

#include "platform/app/PlatformServices.h"

#include <atomic>
#include <chrono>

namespace Corvane::Platform {

namespace {

class SystemClock final : public Clock {
public:
    qint64 monotonicMs() const override
    {
        using namespace std::chrono;
        // The starting point of steady_clock is unspecified, so only differences between two
        // readings mean anything.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    QDateTime utcNow() const override { return QDateTime::currentDateTimeUtc(); }
};

const SystemClock g_systemClock;

} // namespace

const Clock& Clock::current() { return PlatformServices::current().clock(); }

void Clock::setCurrent(const Clock* clock) { PlatformServices::current().setClock(clock); }

const Clock& Clock::system() { return g_systemClock; }

FixedClock::FixedClock(QDateTime utc, qint64 monotonic) : m_utcMs(utc.toMSecsSinceEpoch()), m_monotonicMs(monotonic) {}

qint64 FixedClock::monotonicMs() const { return m_monotonicMs.load(); }

QDateTime FixedClock::utcNow() const { return QDateTime::fromMSecsSinceEpoch(m_utcMs.load(), Qt::UTC); }

void FixedClock::advanceMs(qint64 ms)
{
    // Both clocks move by the same amount, but as two separate updates: another thread may read
    // between them.
    m_monotonicMs += ms;
    m_utcMs += ms;
}

// Leaves the monotonic time alone, as when the system date is changed while intervals keep
// running.
void FixedClock::setUtc(const QDateTime& utc) { m_utcMs = utc.toMSecsSinceEpoch(); }

} // namespace Corvane::Platform
