/*
 * Turns a quit request, from a caller or from SIGTERM or SIGINT, into one run of the stop steps
 * followed by the end of the event loop. The signal handler only writes a byte into a socket pair;
 * a notifier reads it in the event loop and calls requestQuit there, outside signal context. The
 * constructor registers the teardown of the signal handling as a shutdown step of the process
 * lifetime.
 */
#include "platform/app/QuitPath.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Corvane::Platform {

namespace {

std::mutex g_stopStepsMutex;
std::vector<QuitPath::StopStep>& stopSteps()
{
    static auto* const steps = new std::vector<QuitPath::StopStep>;
    return *steps;
}

bool g_quitting = false;
// Index 0 is the end the notifier reads, index 1 the end the handler writes; -1 means not open.
int g_signalPipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;

extern "C" void onQuitSignal(int signal)
{
    // The write end is non-blocking: a burst of signals never blocks in the handler.
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void defaultSignals()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

// The reason is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<> runStopSteps(QString reason, int exitCode)
{
    diagnosticLog(QStringLiteral("The app is ending (%1)").arg(reason));
    // Steps run one after another in the order added. The size is read again each round, so a step
    // added by a running one still gets its turn: with two steps, a third added by the second is
    // found at i = 2.
    for (std::size_t i = 0;; ++i) {
        QuitPath::StopStep step;
        {
            std::lock_guard lock(g_stopStepsMutex);
            if (i >= stopSteps().size())
                break;
            // Copied so that the lock is not held across co_await and a growing vector cannot move
            // the step while it runs.
            step = stopSteps()[i];
        }
        try {
            co_await step();
        } catch (...) {
            diagnosticLog(QStringLiteral("A stop step failed: %1").arg(exceptionText(std::current_exception())));
        }
    }
    QCoreApplication::exit(exitCode);
}

} // namespace

QuitPath::QuitPath()
{
    g_quitting = false;
    // The order matters: default actions first, so no handler writes to a closed descriptor, then
    // the notifier, then the descriptors it watched. Setting them to -1 lets watchSignals open a
    // new pair.
    ProcessLifetime::addShutdownStep([] {
        defaultSignals();
        g_notifier.reset();
        for (int& end : g_signalPipe) {
            if (end >= 0)
                ::close(end);
            end = -1;
        }
    });
}

QuitPath::~QuitPath() = default;

void QuitPath::watchSignals()
{
    // A repeated call keeps the open pair and only installs the handlers again.
    if (g_signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
            diagnosticLog(QStringLiteral("SIGTERM and SIGINT end the app without its stop steps: no signal pipe"));
            return;
        }
        ::fcntl(g_signalPipe[1], F_SETFL, ::fcntl(g_signalPipe[1], F_GETFL) | O_NONBLOCK);
        g_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] {
            char byte = 0;
            if (::read(g_signalPipe[0], &byte, 1) != 1)
                return;
            // From now on a second signal ends the process at once.
            defaultSignals();
            requestQuit(byte == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM"));
        });
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void QuitPath::addStopStep(StopStep step)
{
    std::lock_guard lock(g_stopStepsMutex);
    stopSteps().push_back(std::move(step));
}

void QuitPath::requestQuit(const QString& reason, int exitCode)
{
    if (g_quitting)
        return;
    // Set before the steps start, so a step that itself requests a quit does not begin a second
    // run; the first reason and exit code stand.
    g_quitting = true;
    fireAndForget(runStopSteps(reason, exitCode), QStringLiteral("The stop steps"));
}

bool QuitPath::quitting() { return g_quitting; }

} // namespace Corvane::Platform
