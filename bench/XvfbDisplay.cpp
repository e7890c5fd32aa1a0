/*
 * Runs an Xvfb server as a child process and learns its display number from its standard output.
 * start() blocks until that number has arrived, and only then sets m_display. The destructor calls
 * stop(), which asks first and kills after 5 s.
 */
#include "bench/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace Corvane::Bench {

XvfbDisplay::~XvfbDisplay() { stop(); }

bool XvfbDisplay::start(const QString& screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // Xvfb writes the display number to the descriptor it is given: our end of the child's
    // standard output, which QProcess reads.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(15000);
    QByteArray said;
    // The number may come in pieces, so only the newline ends it: "1" followed by "2\n" is display
    // 12, not 1.
    while (!said.contains('\n') && !deadline.hasExpired()) {
        if (!m_server.waitForReadyRead(int(deadline.remainingTime())))
            break;
        said += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    // Also the case when nothing arrived in time; the server may still be running, so it is ended
    // here.
    if (!ok) {
        stop();
        return false;
    }
    m_display = QStringLiteral(":") + QString::number(number);
    return true;
}

void XvfbDisplay::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

} // namespace Corvane::Bench
