/*
 * Adds up memory and CPU figures over a process and its descendants from the text files in /proc.
 * Each figure calls members() anew, so two figures taken in a row may cover different processes. A
 * process that ends between the listing and the read yields empty data and adds 0. The CPU sum can
 * therefore fall when a child ends.
 */
#include "bench/ProcessTree.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <unistd.h>

namespace Corvane::Bench {

namespace {

QByteArray readProc(qint64 pid, const char* file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
}

// The fields of /proc/<pid>/stat after the command's name, which may hold spaces and
// parentheses: they start after the last ')'. The first one is the state (field 3).
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProc(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    // Skips the parenthesis and the space: "42 (a) b) S 1" gives "S", "1".
    return close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
}

} // namespace

QList<qint64> ProcessTree::members() const
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        // Field 4, the parent.
        if (fields.size() > 1)
            children[fields[1].toLongLong()].append(pid);
    }
    QList<qint64> tree{m_root};
    // The list grows while it is walked, hence the index. With 10 the parent of 11 and 12, and 11
    // the parent of 13, it becomes 10, 11, 12, 13.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree[i]);
    return tree;
}

qint64 ProcessTree::residentKb() const
{
    qint64 sum = 0;
    for (const qint64 pid : members()) {
        for (const QByteArray& line : readProc(pid, "status").split('\n')) {
            // "VmRSS:   1234 kB" adds 1234; a process without this line adds nothing.
            if (line.startsWith("VmRSS:"))
                sum += line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return sum;
}

qint64 ProcessTree::rollupKb(const QByteArray& field) const
{
    qint64 sum = 0;
    // The colon keeps "Pss" from also matching "Pss_Anon:".
    const QByteArray key = field + ':';
    for (const qint64 pid : members()) {
        for (const QByteArray& line : readProc(pid, "smaps_rollup").split('\n')) {
            if (line.startsWith(key))
                sum += line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return sum;
}

qint64 ProcessTree::cpuTicks() const
{
    qint64 sum = 0;
    for (const qint64 pid : members()) {
        // Fields 14 and 15: utime and stime.
        const QList<QByteArray> fields = statFields(pid);
        // The list starts at field 3, so field n is at index n - 3: 14 at 11, 15 at 12.
        if (fields.size() > 12)
            sum += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return sum;
}

QString ProcessTree::describe() const
{
    QStringList named;
    for (const qint64 pid : members())
        named << QString::fromUtf8(readProc(pid, "comm").trimmed()) + u':' + QString::number(pid);
    return named.join(u' ');
}

// Divides cpuTicks() into seconds: at 100 per second, 250 ticks are 2.5 s.
qint64 ProcessTree::ticksPerSecond() { return ::sysconf(_SC_CLK_TCK); }

} // namespace Corvane::Bench
