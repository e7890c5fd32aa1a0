#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Corvane::Bench {

// One program a benchmark runs and measures on a desktop session (the app's own start, the
// bare window, the bare playbin): its output kept, the time to a printed line, its end.
// Stops only what it started, by pid.
class BenchProcess {
public:
    ~BenchProcess();

    // Starts the program in that environment and waits until it runs. Once the last one
    // ended, another may start.
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, QString* error);
    qint64 pid() const { return m_process.processId(); }
    // What it printed so far (standard output and errors together).
    QString printed();

    // Milliseconds from the start to the read that brought a line holding the text (this
    // thread blocks; the peers answer on threads of their own); -1 when the program ended or
    // the time was over first.
    double msUntilPrinted(const QString& text, int timeoutMs);
    // Waits for the program to end by itself; past the time, stop(). The exit code, -1 as
    // there.
    int waitForEnd(int timeoutMs);
    // SIGTERM and a wait for the end; the exit code, or -1 when it had to be killed or crashed.
    int stop();

    // The render loop and the GL renderer the scene graph named in a program's output (with
    // QSG_INFO); empty when it named none.
    static QString rendererNamed(const QString& output);

private:
    QProcess m_process;
    QElapsedTimer m_started;
    QString m_printed;
};

} // namespace Corvane::Bench
