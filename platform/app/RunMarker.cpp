/*
 * Stores one line, made of state, process id and boot id, and turns the line an earlier process
 * left into an ExecutionState. begin() has to read before it writes, because its own write
 * replaces that line. Process ids are reused, so a recorded one counts as alive only if the boot
 * id and the executable match too.
 */
#include "platform/app/RunMarker.h"

#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

#include <unistd.h>

namespace Corvane::Platform {

namespace {

const QString kRunning = QStringLiteral("running");
const QString kSuspended = QStringLiteral("suspended");
const QString kClosed = QStringLiteral("closed");

QString bootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // The kernel ends the id with a newline; left in, it would never equal the trimmed field read
    // from the marker.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

QString executableOf(const QString& pid)
{
    return QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget();
}

// The process of the marker is this program, still running in this boot.
bool stillRuns(const QString& pid, const QString& boot)
{
    // A marker with our own id cannot point to another living process, and an id from an earlier
    // boot says nothing about today's processes.
    if (pid.isEmpty() || pid == QString::number(::getpid()) || boot != bootId())
        return false;
    const QString theirs = executableOf(pid);
    return !theirs.isEmpty() && theirs == executableOf(QStringLiteral("self"));
}

} // namespace

RunMarker& RunMarker::instance()
{
    static RunMarker marker(AppFolders::localFolder() + QStringLiteral("/run-state"));
    return marker;
}

RunMarker::RunMarker(const QString& path) : m_path(path) {}

ExecutionState RunMarker::begin()
{
    // A second read would find our own running line, and since its process id is ours, the result
    // would wrongly become NotRunning.
    if (m_begun)
        return m_previous;
    m_previous = readPrevious();
    m_begun = true;
    write(kRunning);
    return m_previous;
}

ExecutionState RunMarker::previousState() const { return m_previous; }

void RunMarker::markSuspended() { write(kSuspended); }
void RunMarker::markResumed() { write(kRunning); }
void RunMarker::markClosedByUser() { write(kClosed); }

ExecutionState RunMarker::readPrevious() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return ExecutionState::NotRunning;
    const QStringList fields = QString::fromUtf8(file.readAll()).trimmed().split(u' ');
    const QString state = fields.value(0);
    if (state == kClosed)
        return ExecutionState::ClosedByUser;
    // With process 4120 gone, "suspended 4120 ..." gives Terminated but "running 4120 ..." gives
    // NotRunning. Missing fields come back empty, which counts as not alive.
    const bool alive = stillRuns(fields.value(1), fields.value(2));
    if (state == kRunning)
        return alive ? ExecutionState::Running : ExecutionState::NotRunning;
    if (state == kSuspended)
        return alive ? ExecutionState::Suspended : ExecutionState::Terminated;
    return ExecutionState::NotRunning;
}

void RunMarker::write(const QString& state) const
{
    const QString line = state + u' ' + QString::number(::getpid()) + u' ' + bootId() + u'\n';
    try {
        Files::writeWholeFile(m_path, line.toUtf8());
    } catch (const std::exception&) {
        // Without a marker the next start sees NotRunning, which only rotates the log.
    }
}

} // namespace Corvane::Platform
