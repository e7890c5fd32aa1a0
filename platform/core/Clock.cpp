#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace Corvane::Platform {

namespace {

class SystemClock final : public Clock {
public:
    qint64 monotonicMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    QDateTime utcNow() const override { return QDateTime::currentDateTimeUtc(); }
};

const SystemClock g_systemClock;
std::atomic<const Clock*> g_current{nullptr};

} // namespace

const Clock& Clock::current()
{
    const Clock* installed = g_current.load(std::memory_order_acquire);
    return installed ? *installed : g_systemClock;
}

void Clock::setCurrent(const Clock* clock) { g_current.store(clock, std::memory_order_release); }

FixedClock::FixedClock(QDateTime utc, qint64 monotonic) : m_utcMs(utc.toMSecsSinceEpoch()), m_monotonicMs(monotonic) {}

qint64 FixedClock::monotonicMs() const { return m_monotonicMs.load(); }

QDateTime FixedClock::utcNow() const { return QDateTime::fromMSecsSinceEpoch(m_utcMs.load(), Qt::UTC); }

void FixedClock::advanceMs(qint64 ms)
{
    m_monotonicMs += ms;
    m_utcMs += ms;
}

void FixedClock::setUtc(const QDateTime& utc) { m_utcMs = utc.toMSecsSinceEpoch(); }

} // namespace Corvane::Platform
