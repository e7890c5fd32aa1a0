#include "tests/support/quick/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane::Tests {

namespace {

constexpr int startTimeoutMs = 30000;

// Mesa's software driver, which the GL context on Xvfb loads. Mesa unloads it when the display
// closes; what its globals still pointed to would then read as leaked to the leak checker.
// Loaded here never to be unloaded, it keeps that memory reachable.
constexpr const char* softwareDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";

// Reads what Xvfb writes to its display descriptor: the display number and a line end.
std::string readDisplayNumber(int fd)
{
    std::string number;
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, startTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
}

} // namespace

XvfbDisplay::XvfbDisplay()
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("no pipe for Xvfb");
        return;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(channel[0]);
        close(channel[1]);
        m_error = QStringLiteral("Xvfb could not be started");
        return;
    }
    if (pid == 0) {
        // The server goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(channel[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        // The descriptor must stay open across exec for Xvfb to write to it.
        fcntl(channel[1], F_SETFD, 0);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    const std::string number = readDisplayNumber(channel[0]);
    close(channel[0]);
    m_pid = pid;
    if (number.empty()) {
        stop();
        m_error = QStringLiteral("Xvfb did not come up");
        return;
    }
    m_display = QStringLiteral(":") + QString::fromStdString(number);
    setenv("DISPLAY", m_display.toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A missing driver is no error: the GL context then fails, and the tests that need it skip.
    dlopen(softwareDriver, RTLD_LAZY | RTLD_NODELETE);
}

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

void XvfbDisplay::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

} // namespace Corvane::Tests
