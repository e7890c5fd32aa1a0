#pragma once

#include <QList>
#include <QString>

namespace Corvane::Bench {

// A process and the processes it started (children, theirs, …), as /proc shows them now:
// what the memory and CPU figures sum. A process that ended counts for nothing.
class ProcessTree {
public:
    explicit ProcessTree(qint64 root) : m_root(root) {}

    // The root first, then every living descendant.
    QList<qint64> members() const;
    // VmRSS of /proc/<pid>/status, summed over the members, in kB.
    qint64 residentKb() const;
    // A field of /proc/<pid>/smaps_rollup ("Pss", "Private_Dirty"), summed over the members,
    // in kB: what the resident pages are made of.
    qint64 rollupKb(const QByteArray& field) const;
    // utime + stime of /proc/<pid>/stat, summed over the members, in clock ticks.
    qint64 cpuTicks() const;
    // "name:pid" of each member, for the log line beside a figure.
    QString describe() const;

    static qint64 ticksPerSecond();

private:
    qint64 m_root;
};

} // namespace Corvane::Bench
