/*
 * Writes a configuration for a prosody server, registers accounts through prosodyctl and runs the
 * server as a child process. registerUser() and start() both go through writeConfig(), so either
 * may come first and both use the same folder, port and file. Readiness is judged from outside, by
 * opening an XMPP stream to each host. stop() and kill() drop only the process object, which
 * leaves the configuration and the stored accounts for another start().
 */
#include "tests/support/ProsodyServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

#include <unistd.h>

namespace Corvane::Tests {

namespace {

constexpr int ProsodyStartTimeoutMs = 20000;
constexpr int ProsodyIoTimeoutMs = 10000;

// error may be null; the reason is then dropped.
void failWith(QString* error, const QString& why)
{
    if (error)
        *error = why;
}

// Whether a stream to the host gets the server's features, not "host-unknown": the port
// opens with the first host, and a busy machine may take a while over the others.
bool hostAnswers(quint16 port, const QString& host)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("<?xml version='1.0'?><stream:stream to='" + host.toUtf8()
                 + "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>");
    QByteArray answer;
    // The 2 s cover the whole exchange, not each read. The floor of 1 ms below keeps the wait from
    // getting 0 when the deadline passes just after the check.
    const QDeadlineTimer deadline(2000);
    while (!answer.contains("features") && !answer.contains("host-unknown")) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        answer += socket.readAll();
    }
    return !answer.contains("host-unknown");
}

quint16 freePortForProsody()
{
    // Port 0 lets the system choose a free one. The probe closes on return, which releases the
    // port for prosody; a result of 0 means failure.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString luaText(const QString& text)
{
    // Backslashes go first: done second, that step would double the ones just put before the
    // quotes. The text a"b\c becomes "a\"b\\c".
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

} // namespace

ProsodyServer::ProsodyServer(Options options) : m_options(std::move(options)) {}

ProsodyServer::~ProsodyServer() { stop(); }

bool ProsodyServer::toolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("prosody")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("prosodyctl")).isEmpty();
}

QString ProsodyServer::configFile() const { return m_dir.filePath(QStringLiteral("prosody.cfg.lua")); }

bool ProsodyServer::isRunning() const { return m_prosody && m_prosody->state() == QProcess::Running; }

bool ProsodyServer::writeConfig(QString* error)
{
    // One successful write serves the object's whole life, which keeps the port the same over
    // restarts. m_configured is set only at the end, so a failed attempt is made again in full,
    // with a newly chosen port.
    if (m_configured)
        return true;
    if (!m_dir.isValid()) {
        failWith(error, QStringLiteral("no temporary folder"));
        return false;
    }
    m_port = freePortForProsody();
    if (m_port == 0) {
        failWith(error, QStringLiteral("no free loopback port"));
        return false;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    // daemonize = false keeps the server as the direct child, so that the QProcess state,
    // terminate() and kill() apply to it. The values go in through one arg() call, which replaces
    // the markers in a single pass; chained calls would also replace a %4 that happened to stand
    // in a folder's path.
    QString config = QStringLiteral("daemonize = false\n"
                                    "run_as_root = %1\n"
                                    "pidfile = %2\n"
                                    "data_path = %3\n"
                                    "interfaces = { \"127.0.0.1\" }\n"
                                    "c2s_ports = { %4 }\n"
                                    "c2s_direct_tls_ports = { }\n"
                                    "s2s_ports = { }\n"
                                    "http_ports = { }\n"
                                    "https_ports = { }\n"
                                    "modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"ping\"; \"posix\"%6 }\n"
                                    "c2s_require_encryption = false\n"
                                    "allow_unencrypted_plain_auth = %5\n"
                                    "authentication = \"internal_plain\"\n"
                                    "log = { { levels = { min = \"warn\" }, to = \"console\" } }\n")
                         .arg(geteuid() == 0 ? QStringLiteral("true") : QStringLiteral("false"),
                              luaText(m_dir.filePath(QStringLiteral("prosody.pid"))), luaText(data),
                              QString::number(m_port),
                              m_options.allowUnencryptedPlainAuth ? QStringLiteral("true") : QStringLiteral("false"),
                              // STARTTLS is a module of its own.
                              m_options.certificateFile.isEmpty() ? QString() : QStringLiteral("; \"tls\""));
    if (!m_options.certificateFile.isEmpty())
        config += QStringLiteral("ssl = { certificate = %1; key = %2; }\n")
                      .arg(luaText(m_options.certificateFile), luaText(m_options.keyFile));
    if (!m_options.disabledSaslMechanisms.isEmpty()) {
        QStringList names;
        for (const QString& mechanism : m_options.disabledSaslMechanisms)
            names << luaText(mechanism);
        config += QStringLiteral("disable_sasl_mechanisms = { %1 }\n").arg(names.join(QStringLiteral("; ")));
    }
    // VirtualHost opens a section of its own in a prosody configuration, so the global settings
    // must be written before the first host.
    for (const QString& host : m_options.hosts)
        config += QStringLiteral("VirtualHost %1\n").arg(luaText(host));

    QFile file(configFile());
    const QByteArray bytes = config.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        failWith(error, QStringLiteral("cannot write the prosody configuration"));
        return false;
    }
    m_configured = true;
    return true;
}

bool ProsodyServer::registerUser(const QString& user, const QString& host, const QString& password, QString* error)
{
    if (!writeConfig(error))
        return false;
    QProcess prosodyctl;
    // With merged channels readAll() also returns what the tool wrote to its error output.
    prosodyctl.setProcessChannelMode(QProcess::MergedChannels);
    prosodyctl.start(QStringLiteral("prosodyctl"),
                     {QStringLiteral("--config"), configFile(), QStringLiteral("register"), user, host, password});
    if (!prosodyctl.waitForFinished(ProsodyIoTimeoutMs) || prosodyctl.exitStatus() != QProcess::NormalExit
        || prosodyctl.exitCode() != 0) {
        failWith(error, QStringLiteral("prosodyctl register failed: ") + QString::fromUtf8(prosodyctl.readAll()));
        return false;
    }
    return true;
}

bool ProsodyServer::start(QString* error)
{
    if (!writeConfig(error))
        return false;
    m_prosody = std::make_unique<QProcess>();
    m_prosody->setProcessChannelMode(QProcess::MergedChannels);
    m_prosody->start(QStringLiteral("prosody"), {QStringLiteral("--config"), configFile()});
    if (!m_prosody->waitForStarted(ProsodyIoTimeoutMs)) {
        failWith(error, QStringLiteral("prosody did not start"));
        return false;
    }
    // A pass stops at the first host that does not answer, and the deadline is checked only
    // between passes, so the last probe may run past the 20 s. A process that has exited ends the
    // wait early. After a failure the process object stays, for stop() or the destructor to end.
    const QDeadlineTimer deadline(ProsodyStartTimeoutMs);
    for (;;) {
        const bool ready = std::all_of(m_options.hosts.cbegin(), m_options.hosts.cend(),
                                       [&](const QString& host) { return hostAnswers(m_port, host); });
        if (ready)
            return true;
        if (deadline.hasExpired() || m_prosody->state() != QProcess::Running) {
            failWith(error, QStringLiteral("prosody does not listen: ") + QString::fromUtf8(m_prosody->readAll()));
            return false;
        }
        QThread::msleep(50);
    }
}

void ProsodyServer::stop()
{
    if (!m_prosody)
        return;
    // terminate() asks the process to exit (SIGTERM on Unix) and gives it 10 s before the forced
    // kill. Both waits come before the reset, because destroying a QProcess that still runs kills
    // it.
    m_prosody->terminate();
    if (!m_prosody->waitForFinished(ProsodyIoTimeoutMs)) {
        m_prosody->kill();
        m_prosody->waitForFinished(ProsodyIoTimeoutMs);
    }
    m_prosody.reset();
}

void ProsodyServer::kill()
{
    if (!m_prosody)
        return;
    // The wait lets the process be gone, and its port with it, before a following start() uses the
    // same port.
    m_prosody->kill();
    m_prosody->waitForFinished(ProsodyIoTimeoutMs);
    m_prosody.reset();
}

} // namespace Corvane::Tests
