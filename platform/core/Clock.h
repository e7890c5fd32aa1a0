#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <atomic>

namespace Corvane::Platform {

// Time source of the time-dependent code, replaceable in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of a steady clock; only differences mean anything.
    virtual qint64 monotonicMs() const = 0;
    virtual QDateTime utcNow() const = 0;

    // The clock of the current platform services (PlatformServices::clock): the system
    // clock unless a test installed another.
    static const Clock& current();
    // Installs a clock in the current platform services; nullptr restores the system clock.
    // The caller keeps ownership and must outlive its use.
    static void setCurrent(const Clock* clock);
    static const Clock& system();
};

// A clock that moves only when told to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime utc = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), qint64 monotonic = 0);
    qint64 monotonicMs() const override;
    QDateTime utcNow() const override;
    void advanceMs(qint64 ms);
    void setUtc(const QDateTime& utc);

private:
    std::atomic<qint64> m_utcMs;
    std::atomic<qint64> m_monotonicMs;
};

} // namespace Corvane::Platform
