#include "platform/app/Diagnostics.h"

#include "platform/app/ProcessLifetime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Corvane::Platform {

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kAltStackSize = 64 * 1024;

// What the handler reads: set on the main thread before the handlers are installed and kept
// for the rest of the process (the old texts of a later install are never freed).
std::vector<char>* g_heading = nullptr; // up to "Signal: "
std::vector<char>* g_body = nullptr; // after the signal's number
volatile int g_fd = -1;
volatile std::sig_atomic_t g_written = 0;
QString g_path;
std::once_flag g_shutdownStep;

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done <= 0)
            return;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

extern "C" void onFatalSignal(int signal)
{
    const int fd = g_fd;
    if (fd >= 0 && !g_written) {
        g_written = 1;
        writeAll(fd, g_heading->data(), g_heading->size());
        char digits[12];
        std::size_t at = sizeof digits;
        unsigned value = static_cast<unsigned>(signal);
        do {
            digits[--at] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && at > 0);
        writeAll(fd, digits + at, sizeof digits - at);
        writeAll(fd, g_body->data(), g_body->size());
    }
    // SA_RESETHAND gave the signal its default action back: once this handler returns, the
    // raised (or repeated) signal ends the process as it would have without a report.
    ::raise(signal);
}

void installHandlers()
{
    static std::vector<char> altStack(kAltStackSize);
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    // A stack overflow leaves no stack for the handler but this one (of the main thread).
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
}

// The texts of an earlier install stay: a handler may be reading them right now.
std::vector<char>* bytes(const QByteArray& text)
{
    static auto* const kept = new std::vector<std::vector<char>*>;
    kept->push_back(new std::vector<char>(text.begin(), text.end()));
    return kept->back();
}

} // namespace

bool Diagnostics::install(const QString& folder, const QString& appId, const QString& version,
                          const QString& description)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString path = folder + QStringLiteral("/crash-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-'
        + QString::number(::getpid()) + QStringLiteral(".txt");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray heading =
        QStringLiteral("Corvane %1 ended by a fatal signal\nApp id: %2\nSignal: ").arg(version, appId).toUtf8();
    const QByteArray body = QByteArray("\n") + LogHeading + description.toUtf8();

    finish();
    g_heading = bytes(heading);
    g_body = bytes(body);
    g_written = 0;
    g_path = path;
    g_fd = fd;
    installHandlers();
    std::call_once(g_shutdownStep, [] { ProcessLifetime::addShutdownStep(&Diagnostics::finish); });
    return true;
}

void Diagnostics::finish()
{
    const int fd = g_fd;
    if (fd < 0)
        return;
    g_fd = -1;
    ::close(fd);
    if (QFileInfo(g_path).size() == 0)
        QFile::remove(g_path);
}

QString Diagnostics::reportPath() { return g_path; }

QStringList Diagnostics::earlierReports(const QString& folder)
{
    QStringList reports;
    const QDir dir(folder);
    const auto entries = dir.entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.absoluteFilePath() == g_path)
            continue;
        if (entry.size() == 0)
            QFile::remove(entry.absoluteFilePath());
        else
            reports.append(entry.absoluteFilePath());
    }
    return reports;
}

} // namespace Corvane::Platform
