#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace Corvane::Platform {

// The one way the app ends in order. Closing the main window, SIGTERM and SIGINT all request
// the quit; the stop steps then run one after the other, in the order they were added, each
// awaited (recordings and downloads end as a user's stop ends them), and only then the event
// loop ends with the exit code of the request. A request while the steps run changes nothing;
// a second SIGTERM or SIGINT in that time ends the process at once (the default action is back
// from the first one on).
//
// main() makes one right after the process lifetime and before the event loop runs; it adds a
// shutdown step to the lifetime that gives the signals their default action back.
//
// Threading: addStopStep from any thread; requestQuit on the UI thread; the steps run there.
// A step that throws is logged and the next one runs.
class QuitPath {
public:
    using StopStep = std::function<QCoro::Task<>()>;

    QuitPath();
    ~QuitPath();
    QuitPath(const QuitPath&) = delete;
    QuitPath& operator=(const QuitPath&) = delete;

    // SIGTERM and SIGINT request the quit from now on.
    void watchSignals();

    static void addStopStep(StopStep step);
    static void requestQuit(const QString& reason, int exitCode = 0);
    // True from the first request on.
    static bool quitting();
};

} // namespace Corvane::Platform
