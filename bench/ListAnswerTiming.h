#pragma once

#include "api/broadcast/BroadcastFactory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace Corvane::Bench {

// The timing pieces of the page navigation benchmarks: a median, the milliseconds a timer has
// run, a precise wait, and the answer factory alone on a list body (the baseline those
// benchmarks measure against); a body that does not give at least minItems entries ends the run.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Waits for the condition, looking again after each event the loop handles (and at least each
// millisecond). QTest::qWaitFor sleeps 10 ms between its looks, and each hand-over of the page
// load between threads would add up to that to the figure.
inline bool waitPrecisely(const std::function<bool()>& done, int timeoutMs)
{
    QTimer tick;
    tick.start(1);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline double listFactoryMs(const QString& body, int minItems)
{
    QElapsedTimer timer;
    timer.start();
    const auto answer = Api::Broadcast::BroadcastFactory().GetBroadcastAnswer(body, QStringLiteral("api.test.com"), false);
    const double ms = msSince(timer);
    if (!answer || !answer->BroadcastListViewAnswer || answer->BroadcastListViewAnswer->Data()->size() < minItems)
        std::abort();
    return ms;
}

} // namespace Corvane::Bench
