/*
 * Runs one child program at a time, gathers its output and times how long a text takes to appear
 * in it. start() clears the kept output and starts the clock before launching, so the figure
 * includes creating the process. printed() moves new output from QProcess into m_printed, and
 * msUntilPrinted() searches that whole text, so a match split over two reads is still found.
 */
#include "bench/BenchProcess.h"

#include <QDeadlineTimer>

#include <csignal>

namespace Corvane::Bench {

BenchProcess::~BenchProcess() { stop(); }

bool BenchProcess::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                         QString* error)
{
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_printed.clear();
    m_started.start();
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = program + QStringLiteral(": ") + m_process.errorString();
        return false;
    }
    return true;
}

QString BenchProcess::printed()
{
    m_printed += QString::fromUtf8(m_process.readAll());
    return m_printed;
}

double BenchProcess::msUntilPrinted(const QString& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The deadline may pass after the loop test. The floor of 1 ms also keeps a negative
        // value, which means no limit, away from waitForReadyRead().
        const bool more = m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        // Taken before the output is decoded and searched, so that work stays out of the figure.
        const double at = double(m_started.nsecsElapsed()) / 1e6;
        if (printed().contains(text))
            return at;
        if (!more && m_process.state() != QProcess::Running)
            return -1;
    }
    return -1;
}

int BenchProcess::waitForEnd(int timeoutMs)
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return stop();
    printed();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int BenchProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (m_process.waitForFinished(30000)) {
        printed();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    m_process.kill();
    m_process.waitForFinished();
    return -1;
}

QString BenchProcess::rendererNamed(const QString& output)
{
    QStringList named;
    // Only the part up to the first ": " is cut: "a: b: c" gives "b: c".
    for (const QString& line : output.split(u'\n')) {
        if (line.contains(QStringLiteral("render loop")) || line.contains(QStringLiteral("RENDERER:")))
            named << line.section(QStringLiteral(": "), 1).trimmed();
    }
    return named.join(QStringLiteral("; "));
}

} // namespace Corvane::Bench
