#pragma once

#include "api/broadcast/BroadcastFactory.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Corvane::Bench {

// The timing pieces of the page navigation benchmarks: a median, the milliseconds a timer has
// run, and the answer factory alone on a list body (the baseline those benchmarks measure
// against); a body that does not give at least minItems entries ends the run.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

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
