/*
 * Runs playerctl as a child process and waits for it in a nested event loop. The end of the
 * process, an error or the timer quits that loop, and the process state afterwards tells whether
 * the time ran out. ask() turns the outcome into a single string.
 */
#include "tests/support/Playerctl.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace Corvane::Tests {

bool Playerctl::present() { return !QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty(); }

Playerctl::Result Playerctl::run(const QStringList& arguments, int timeoutMs)
{
    Result result;
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(QStringLiteral("playerctl"), arguments);
    // A failed start may already have reported its error, and a quit() before exec() is lost, so
    // entering the loop then would last until the timer.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // On a time-out exitCode keeps its -1, as it does after a crash.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
        result.errors = QStringLiteral("timed out");
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    if (result.output.endsWith(u'\n'))
        result.output.chop(1);
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString Playerctl::ask(const QString& player, const QStringList& arguments)
{
    const Result result = run(QStringList{QStringLiteral("-p"), player} + arguments);
    if (result.exitCode != 0)
        return QStringLiteral("<failed %1: %2>").arg(result.exitCode).arg(result.errors.trimmed());
    return result.output;
}

} // namespace Corvane::Tests
