/*
 * Brings up a real icecast2 on a loopback port, feeds its mount from a looped audio file and
 * queries it over plain sockets. start() picks the port, prepares the intake, writes the
 * configurations and launches the server; once that accepts connections, it starts either the
 * Feeder thread or ezstream and polls the mount until it answers 200. These steps depend on each
 * other through m_port, m_intake and the two random passwords. Each query method opens a blocking
 * connection of its own, so it needs a started server but shares no socket with the others. stop()
 * ends the source before the server.
 */
#include "tests/support/IcecastServer.h"

#include "tests/support/AudioFixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>

#include <unistd.h>

#include <atomic>

namespace Corvane::Tests {

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int IoTimeoutMs = 5000;

// A null error means that the caller does not want the reason; the text is then dropped.
void fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
}

// Listening on port 0 makes the system pick a free port. The probe closes on return, which lets
// icecast2 bind the same number afterwards; 0 stands for failure.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

bool writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions, QString* error)
{
    QFile file(path);
    // The permissions are set while the file is still empty, so the content goes in only after
    // access is restricted.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(permissions)
        || file.write(content) != content.size()) {
        fail(error, "cannot write " + path + ": " + file.errorString());
        return false;
    }
    return true;
}

// Reads from the socket until `until` is in the data or the time runs out.
bool readUntil(QTcpSocket& socket, QByteArray& data, const QByteArray& until, QDeadlineTimer deadline)
{
    // The check comes before the wait, so data that already holds the mark returns without
    // touching the socket. Bytes that arrived behind the mark stay in data, and
    // readMetadataBlock() relies on them.
    while (!data.contains(until)) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        data += socket.readAll();
    }
    return true;
}

// Grows data to at least size bytes. It may end up longer, and the surplus then belongs to
// whatever follows; on a timeout or a closed connection the bytes read so far are kept.
bool readAtLeast(QTcpSocket& socket, QByteArray& data, qsizetype size, QDeadlineTimer deadline)
{
    while (data.size() < size) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        data += socket.readAll();
    }
    return true;
}

} // namespace

// The source client: one PUT on its own thread, then the intake's bytes, looped, paced by
// the clock.
class IcecastServer::Feeder : public QThread {
public:
    Feeder(quint16 port, QString mount, QString password, QString contentType, QString name, QByteArray data,
           qint64 bytesPerSecond, int bitrateKbps)
        : m_port(port), m_mount(std::move(mount)), m_password(std::move(password)),
          m_contentType(std::move(contentType)), m_name(std::move(name)), m_data(std::move(data)),
          m_bytesPerSecond(bytesPerSecond), m_bitrateKbps(bitrateKbps)
    {
    }
    ~Feeder() override
    {
        // The thread has to end before its members go. run() looks at the interruption only
        // between chunks, so wait() may first have to sit out one of its socket timeouts.
        requestInterruption();
        wait();
    }

    // Called from another thread while run() reads the value, hence the atomic. The factor is a
    // divisor in the pacing, so it must be above 0.
    void setSpeed(double factor) { m_speed = factor; }
    bool failed() const { return m_failed; }
    QString complaint() const
    {
        QMutexLocker lock(&m_mutex);
        return m_complaint;
    }

protected:
    void run() override
    {
        // Created inside run() so that the socket belongs to this thread. No event loop runs here;
        // all input and output is driven by the waitFor calls.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (!socket.waitForConnected(IoTimeoutMs))
            return complain("cannot connect: " + socket.errorString());
        // The password must equal the source password that writeConfigs() puts into icecast.xml,
        // or the login is refused.
        const QByteArray credentials = ("source:" + m_password).toUtf8().toBase64();
        // No length is announced: the body is open-ended and lasts as long as the connection.
        socket.write("PUT " + m_mount.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port)
                     + "\r\nAuthorization: Basic " + credentials + "\r\nContent-Type: " + m_contentType.toUtf8()
                     + "\r\nIce-Public: 0\r\nIce-Name: " + m_name.toUtf8()
                     + "\r\nIce-Bitrate: " + QByteArray::number(m_bitrateKbps) + "\r\n\r\n");
        QByteArray answer;
        if (!readUntil(socket, answer, "\r\n\r\n", QDeadlineTimer(IoTimeoutMs)) || !answer.contains(" 200 "))
            return complain("the server refused the source: " + QString::fromLatin1(answer.left(200)));

        constexpr qsizetype chunk = 4096;
        QElapsedTimer clock;
        clock.start();
        double due = 0; // wall seconds at which the next chunk is due
        qsizetype at = 0;
        while (!isInterruptionRequested()) {
            const double wait = due - double(clock.nsecsElapsed()) / 1e9;
            // Sleeps at most 50 ms at a time, so an interruption is noticed soon even when the
            // next chunk is far off; the continue below returns to the loop's check until the
            // chunk is due.
            if (wait > 0)
                QThread::usleep(quint64(qMin(wait, 0.05) * 1e6));
            if (due > double(clock.nsecsElapsed()) / 1e9)
                continue;
            // mid() gives a shorter piece at the end of the data, and the modulo then takes the
            // position back to 0, so no byte is lost or repeated at the seam. 10000 bytes go out
            // as 4096, 4096 and 1808, then start over.
            const QByteArray piece = m_data.mid(at, chunk);
            at = (at + piece.size()) % m_data.size();
            if (socket.write(piece) != piece.size())
                return complain("the server dropped the source: " + socket.errorString());
            // Empties the socket's buffer before the next chunk is scheduled. The feed therefore
            // cannot pile up in memory, and a server that stops reading shows up as a timeout.
            while (socket.bytesToWrite() > 0) {
                if (!socket.waitForBytesWritten(IoTimeoutMs))
                    return complain("the server takes no more: " + socket.errorString());
            }
            // The due time advances by the piece's playing time and not from the moment of
            // sending, so late wakeups are caught up and the rate does not drift. At 16000 bytes
            // per second a 4096-byte piece adds 0.256 s, at speed 4 only 0.064 s.
            due += double(piece.size()) / double(m_bytesPerSecond) / m_speed.load();
        }
    }

private:
    // The text is stored before the flag is raised, so whoever sees failed() finds the complaint
    // in place. run() returns right after calling this, so a failed source is not retried.
    void complain(const QString& why)
    {
        QMutexLocker lock(&m_mutex);
        m_complaint = why;
        m_failed = true;
    }

    const quint16 m_port;
    const QString m_mount;
    const QString m_password;
    const QString m_contentType;
    const QString m_name;
    const QByteArray m_data;
    const qint64 m_bytesPerSecond;
    const int m_bitrateKbps;
    std::atomic<double> m_speed{1.0};
    std::atomic<bool> m_failed{false};
    mutable QMutex m_mutex;
    QString m_complaint;
};

// Each instance gets its own random passwords, which the source login and the admin requests then
// share with the written configurations.
IcecastServer::IcecastServer(Options options)
    : m_options(std::move(options)), m_sourcePassword(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_adminPassword(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

IcecastServer::IcecastServer() : IcecastServer(Options()) {}

IcecastServer::~IcecastServer() { stop(); }

bool IcecastServer::toolsPresent()
{
    // One missing tool is enough for false, even ezstream, which a test with ownSource does not
    // need.
    for (const char* tool : {"icecast2", "ezstream", "sox", "lame"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

QUrl IcecastServer::streamUrl() const
{
    // The mount follows the port directly, so it has to bring its own leading slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(m_options.mount));
}

// A failed start leaves whatever is already running in place, until stop() or the destructor ends
// it.
bool IcecastServer::start(QString* error)
{
    if (!m_dir.isValid()) {
        fail(error, "no temporary folder");
        return false;
    }
    m_port = freeLoopbackPort();
    if (m_port == 0) {
        fail(error, "no free loopback port");
        return false;
    }
    // makeIntake() goes first because ezstream.xml names the file that it stores in m_intake.
    if (!makeIntake(error) || !writeConfigs(error))
        return false;

    m_icecast = std::make_unique<QProcess>();
    m_icecast->setProcessChannelMode(QProcess::MergedChannels);
    m_icecast->start(QStringLiteral("icecast2"), {QStringLiteral("-c"), m_dir.filePath(QStringLiteral("icecast.xml"))});
    if (!m_icecast->waitForStarted(IoTimeoutMs)) {
        fail(error, "icecast2 did not start");
        return false;
    }
    // The source can only log in once the server listens.
    QDeadlineTimer listening(StartTimeoutMs);
    // Every try takes a new socket. A refused connection comes back at once, so the pause keeps
    // the loop from spinning until the server listens.
    for (;;) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(500))
            break;
        if (listening.hasExpired() || m_icecast->state() != QProcess::Running) {
            fail(error, "icecast2 does not listen: " + peerOutput());
            return false;
        }
        QThread::msleep(50);
    }

    if (m_options.ownSource) {
        QByteArray data = AudioFixtures::readFile(m_intake);
        // The Feeder takes its position modulo the data size, so it must not get an empty array.
        if (data.isEmpty()) {
            fail(error, "empty intake " + m_intake);
            return false;
        }
        // One kilobit per second is 125 bytes per second, so 128 gives 16000. An intake with a
        // different rate needs feedBytesPerSecond to run in real time.
        const qint64 rate = m_options.feedBytesPerSecond > 0 ? m_options.feedBytesPerSecond
                                                             : qint64(m_options.bitrateKbps) * 125;
        m_feeder = std::make_unique<Feeder>(m_port, m_options.mount, m_sourcePassword, m_options.contentType,
                                            m_options.streamName, std::move(data), rate, m_options.bitrateKbps);
        m_feeder->start();
        return waitUntilLive(error);
    }

    m_ezstream = std::make_unique<QProcess>();
    m_ezstream->setProcessChannelMode(QProcess::MergedChannels);
    m_ezstream->start(QStringLiteral("ezstream"),
                      {QStringLiteral("-c"), m_dir.filePath(QStringLiteral("ezstream.xml"))});
    if (!m_ezstream->waitForStarted(IoTimeoutMs)) {
        fail(error, "ezstream did not start");
        return false;
    }
    return waitUntilLive(error);
}

// Without a Feeder this does nothing, so a call before start() is lost.
void IcecastServer::setFeedSpeed(double factor)
{
    if (m_feeder)
        m_feeder->setSpeed(factor);
}

bool IcecastServer::sourceRunning() const
{
    // The Feeder counts as running while it is still connecting, since only a complaint makes this
    // false; waitUntilLive() can therefore keep polling during the login.
    if (m_feeder)
        return !m_feeder->failed();
    return m_ezstream && m_ezstream->state() == QProcess::Running;
}

// Resetting the Feeder joins its thread, and its socket closes as run() returns. ezstream is
// killed because terminate() would let it react to the signal first.
void IcecastServer::stopSource()
{
    m_feeder.reset();
    if (!m_ezstream)
        return;
    m_ezstream->kill();
    m_ezstream->waitForFinished(IoTimeoutMs);
    m_ezstream.reset();
}

// The sources end first, so none is left writing to a server that has gone. Each child is asked to
// end and killed only if it outlasts the wait. The pointers are reset, so a second call finds
// nothing to do.
void IcecastServer::stop()
{
    m_feeder.reset();
    for (std::unique_ptr<QProcess>* peer : {&m_ezstream, &m_icecast}) {
        if (!*peer)
            continue;
        (*peer)->terminate();
        if (!(*peer)->waitForFinished(IoTimeoutMs)) {
            (*peer)->kill();
            (*peer)->waitForFinished(IoTimeoutMs);
        }
        peer->reset();
    }
}

bool IcecastServer::makeIntake(QString* error)
{
    if (!m_options.intakeFile.isEmpty()) {
        m_intake = m_options.intakeFile;
        return true;
    }
    m_intake = m_dir.filePath(QStringLiteral("intake.mp3"));
    // The constant bit rate makes the file's bytes per second agree with the default feed rate in
    // start().
    if (AudioFixtures::makeMp3At(
            m_intake, 10, {QStringLiteral("--cbr"), QStringLiteral("-b"), QString::number(m_options.bitrateKbps)}))
        return true;
    fail(error, QStringLiteral("cannot make the intake MP3"));
    return false;
}

// The effective user decides the security block: icecast2 refuses to run as root, so under root it
// is told to change to an unprivileged user.
bool IcecastServer::writeConfigs(QString* error)
{
    // Logs go to the child's output, so the server needs no writable folder of its own.
    const QString security = geteuid() == 0
        ? QStringLiteral("<security><chroot>0</chroot><changeowner><user>nobody</user><group>nogroup</group>"
                         "</changeowner></security>")
        : QStringLiteral("<security><chroot>0</chroot></security>");
    // Free text has to be escaped, as an & or < in it would break the XML. The passwords need no
    // escaping: a UUID without braces holds only hex digits and hyphens.
    const QString dir = xmlEscaped(m_dir.path());
    const QString icecast =
        QStringLiteral(
            "<icecast>\n"
            "  <location>loopback</location><admin>nobody@localhost</admin>\n"
            "  <limits><clients>20</clients><sources>2</sources><source-timeout>10</source-timeout>"
            "<burst-size>%6</burst-size></limits>\n"
            "  <authentication><source-password>%1</source-password><admin-user>admin</admin-user>"
            "<admin-password>%2</admin-password></authentication>\n"
            "  <hostname>127.0.0.1</hostname>\n"
            "  <listen-socket><port>%3</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
            "  <fileserve>0</fileserve>\n"
            "  <paths><basedir>%4</basedir><logdir>%4</logdir><webroot>%4</webroot><adminroot>%4</adminroot></paths>\n"
            "  <logging><accesslog>-</accesslog><errorlog>-</errorlog><loglevel>3</loglevel></logging>\n"
            "  %5\n"
            "</icecast>\n")
            .arg(m_sourcePassword, m_adminPassword, QString::number(m_port), dir, security,
                 QString::number(m_options.burstSizeBytes));

    // The multi-argument arg() fills all marks in one pass, so a stream name that itself contains
    // %1 is not replaced again. The intake repeats because stream_once is No, and no_updates keeps
    // ezstream's own titles from competing with setTitle().
    const QString ezstream =
        QStringLiteral("<ezstream>\n"
                       "  <servers><server><protocol>HTTP</protocol><hostname>127.0.0.1</hostname><port>%1</port>"
                       "<password>%2</password><tls>None</tls></server></servers>\n"
                       "  <streams><stream><mountpoint>%3</mountpoint><format>MP3</format><public>No</public>"
                       "<stream_name>%4</stream_name><stream_genre>%5</stream_genre><stream_bitrate>%6</stream_bitrate>"
                       "</stream></streams>\n"
                       "  "
                       "<intakes><intake><type>file</type><filename>%7</filename><stream_once>No</stream_once></"
                       "intake></intakes>\n"
                       "  <metadata><no_updates>Yes</no_updates></metadata>\n"
                       "</ezstream>\n")
            .arg(QString::number(m_port), m_sourcePassword, xmlEscaped(m_options.mount),
                 xmlEscaped(m_options.streamName), xmlEscaped(m_options.genre), QString::number(m_options.bitrateKbps),
                 xmlEscaped(m_intake));

    // Both files hold passwords; ezstream refuses a configuration others can read.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return writeFile(m_dir.filePath(QStringLiteral("icecast.xml")), icecast.toUtf8(), ownerOnly, error)
        && writeFile(m_dir.filePath(QStringLiteral("ezstream.xml")), ezstream.toUtf8(), ownerOnly, error);
}

// Requests the mount afresh until the status line is exactly the expected one. lastError holds the
// latest connection or read failure; a complete answer with another status leaves it unchanged.
bool IcecastServer::waitUntilLive(QString* error)
{
    QDeadlineTimer deadline(StartTimeoutMs);
    QString lastError;
    while (!deadline.hasExpired()) {
        const QByteArray header = readAnswerHeader(&lastError);
        if (header.startsWith("HTTP/1.0 200 OK"))
            return true;
        // A refused source login ends the polling here instead of using up the whole timeout.
        if (!sourceRunning() || m_icecast->state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    fail(error, "the mount did not go live (" + lastError + "): " + peerOutput());
    return false;
}

// Reading empties the processes' buffers, so each call returns only the output since the one
// before.
QString IcecastServer::peerOutput() const
{
    QString output;
    if (m_icecast)
        output += "icecast2: " + QString::fromLocal8Bit(m_icecast->readAll());
    if (m_ezstream)
        output += " ezstream: " + QString::fromLocal8Bit(m_ezstream->readAll());
    if (m_feeder)
        output += " source: " + m_feeder->complaint();
    return output;
}

// The query goes into the request line as it is, so callers have to percent-encode its values.
QByteArray IcecastServer::adminGet(const QByteArray& query, QString* error) const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(IoTimeoutMs)) {
        fail(error, socket.errorString());
        return {};
    }
    const QByteArray credentials = ("admin:" + m_adminPassword).toUtf8().toBase64();
    socket.write("GET " + query + " HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + credentials + "\r\n\r\n");
    QByteArray answer;
    // An HTTP/1.0 answer ends when the server closes the connection, so no length has to be
    // parsed. Silence for IoTimeoutMs ends the loop too, with what has arrived so far.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(IoTimeoutMs))
        answer += socket.readAll();
    // The loop can stop on the closed state with bytes still buffered; without this read the tail
    // would be lost.
    answer += socket.readAll();
    return answer;
}

bool IcecastServer::setTitle(const QString& song, QString* error)
{
    // Encoding keeps a title from splitting the query: "A & B" is sent as A%20%26%20B.
    const QByteArray answer = adminGet("/admin/metadata?mount=" + QUrl::toPercentEncoding(m_options.mount)
                                           + "&mode=updinfo&song=" + QUrl::toPercentEncoding(song),
                                       error);
    if (!answer.startsWith("HTTP/1.0 200") || !answer.contains("<return>1</return>")) {
        fail(error, "metadata update refused: " + QString::fromUtf8(answer.left(200)));
        return false;
    }
    return true;
}

int IcecastServer::listenerCount(QString* error) const
{
    const QByteArray answer = adminGet("/admin/listclients?mount=" + QUrl::toPercentEncoding(m_options.mount), error);
    const qsizetype open = answer.indexOf("<Listeners>");
    const qsizetype close = answer.indexOf("</Listeners>");
    // indexOf() gives -1 for a missing tag, so the last comparison also catches an absent closing
    // tag.
    if (!answer.startsWith("HTTP/1.0 200") || open < 0 || close < open) {
        fail(error, "no listener statistics: " + QString::fromUtf8(answer.left(200)));
        return -1;
    }
    // sizeof counts the literal's closing NUL, so 12 - 1 = 11 characters are skipped. With the
    // opening tag at 40 and the closing one at 52, the number is the single character at 51.
    const qsizetype start = open + qsizetype(sizeof("<Listeners>")) - 1;
    return answer.mid(start, close - start).toInt();
}

QByteArray IcecastServer::readAnswerHeader(QString* error) const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(IoTimeoutMs)) {
        fail(error, socket.errorString());
        return {};
    }
    socket.write("GET " + m_options.mount.toUtf8() + " HTTP/1.0\r\nHost: 127.0.0.1\r\nIcy-MetaData: 1\r\n\r\n");
    QByteArray data;
    if (!readUntil(socket, data, "\r\n\r\n", QDeadlineTimer(IoTimeoutMs))) {
        fail(error, "no complete answer header: " + QString::fromLatin1(data.left(200)));
        return {};
    }
    // Audio may have arrived together with the header and is cut off here.
    return data.left(data.indexOf("\r\n\r\n") + 4);
}

QByteArray IcecastServer::readMetadataBlock(const QByteArray& containing, QString* error) const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(IoTimeoutMs)) {
        fail(error, socket.errorString());
        return {};
    }
    socket.write("GET " + m_options.mount.toUtf8() + " HTTP/1.0\r\nHost: 127.0.0.1\r\nIcy-MetaData: 1\r\n\r\n");
    // One deadline covers the header and all the blocks, so a steady stream without the wanted
    // text still ends the call.
    QDeadlineTimer deadline(StartTimeoutMs);
    QByteArray data;
    if (!readUntil(socket, data, "\r\n\r\n", deadline)) {
        fail(error, "no complete answer header");
        return {};
    }
    const qsizetype headerEnd = data.indexOf("\r\n\r\n") + 4;
    // Lower case makes the search independent of the server's spelling, and the line break in the
    // pattern ties the match to the start of a header line.
    const QByteArray header = data.left(headerEnd).toLower();
    const qsizetype field = header.indexOf("\r\nicy-metaint:");
    if (field < 0) {
        fail(error, "the answer has no metadata interval");
        return {};
    }
    // The pattern is 14 characters long, two of them the line break, so this is the first
    // character after the colon.
    const qsizetype valueStart = field + 14;
    const qsizetype metaint =
        header.mid(valueStart, header.indexOf("\r\n", valueStart) - valueStart).trimmed().toLongLong();
    // Text that is not a number has become 0 and ends here as well.
    if (metaint <= 0) {
        fail(error, "unreadable metadata interval");
        return {};
    }
    // From here on data starts at a cycle: metaint audio bytes, a length byte, then the block. The
    // loop has to remove exactly one whole cycle each time, or audio would be taken for a length.
    data.remove(0, headerEnd);
    QByteArray last;
    for (;;) {
        if (!readAtLeast(socket, data, metaint + 1, deadline))
            break;
        // The length byte counts units of 16 bytes, and quint8 keeps values from 128 up from
        // turning negative. A byte of 3 means 48 bytes; with an interval of 16000 the whole cycle
        // is 16049 bytes.
        const qsizetype length = qsizetype(quint8(data.at(metaint))) * 16;
        if (!readAtLeast(socket, data, metaint + 1 + length, deadline))
            break;
        // A zero length carries no text, so last keeps the latest block with content for the error
        // message.
        if (length > 0) {
            last = data.mid(metaint + 1, length);
            if (last.contains(containing))
                return last;
        }
        data.remove(0, metaint + 1 + length);
    }
    fail(error, "no metadata block with the text arrived; the last was " + QString::fromLatin1(last));
    return {};
}

} // namespace Corvane::Tests
