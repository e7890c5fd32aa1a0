/*
 * Captures a stretch of audio from an ICY (SHOUTcast-style) stream over a plain blocking socket.
 * It sends the request, collects bytes until the answer header is complete, checks status and
 * metadata interval, then separates audio from the metadata blocks between it. Bytes that arrive
 * behind the header are the start of the body and are carried over. Failures end up as text in the
 * capture's error, next to whatever had been read by then.
 */
#include "IcyProbe.h"

#include "common/shoutcast/IcyAnalyzer.h"

#include <QTcpSocket>

namespace {

enum class Arrival { Data, Closed, Stalled };

Arrival waitForData(QTcpSocket& socket, int stallTimeoutMs)
{
    // Buffered bytes have to be checked first: waitForReadyRead waits for new data and would block
    // although there is something to read.
    if (socket.bytesAvailable() > 0)
        return Arrival::Data;
    if (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(stallTimeoutMs))
        return Arrival::Data;
    // Bytes that came together with the close are still there to read.
    if (socket.bytesAvailable() > 0)
        return Arrival::Data;
    // A timeout leaves the socket connected, which is what tells a silent server from one that
    // hung up.
    return socket.state() == QAbstractSocket::ConnectedState && socket.error() == QAbstractSocket::SocketTimeoutError
        ? Arrival::Stalled
        : Arrival::Closed;
}

// Index of the line end that ends the last header line, and the body's start behind the empty
// line; servers end lines with CR LF or with a bare LF.
qsizetype findHeaderEnd(const QByteArray& data, qsizetype* bodyStart)
{
    // For "A\r\n\r\nB" the first LF is at 2 and is followed by CR LF, so 2 is returned and the
    // body starts at 5. An empty line cut off by the end of the data is not matched yet; the
    // caller searches again when more has arrived.
    for (qsizetype at = data.indexOf('\n'); at >= 0; at = data.indexOf('\n', at + 1)) {
        if (at + 1 < data.size() && data[at + 1] == '\n') {
            *bodyStart = at + 2;
            return at;
        }
        if (at + 2 < data.size() && data[at + 1] == '\r' && data[at + 2] == '\n') {
            *bodyStart = at + 3;
            return at;
        }
    }
    return -1;
}

// Fractions are kept: 1500 gives "1.5", 5000 gives "5".
QString seconds(int ms) { return QString::number(ms / 1000.0); }

} // namespace

// Blocks the calling thread. The timeout applies to connecting and to each wait for data, not to
// the whole capture, so a slow stream that keeps sending can take far longer.
IcyCapture captureIcyStream(const QUrl& url, qint64 audioBytes, int stallTimeoutMs)
{
    IcyCapture capture;
    if (url.scheme() != QLatin1String("http")) {
        capture.error = QStringLiteral("only http:// stream addresses are supported");
        return capture;
    }

    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(80)));
    if (!socket.waitForConnected(stallTimeoutMs)) {
        capture.error =
            QStringLiteral("cannot connect to %1:%2: %3").arg(url.host()).arg(url.port(80)).arg(socket.errorString());
        return capture;
    }
    const QByteArray path = url.path(QUrl::FullyEncoded).isEmpty() ? QByteArray("/")
                                                                   : url.path(QUrl::FullyEncoded).toUtf8();
    // HTTP/1.0 keeps the server from answering in chunks, whose size lines would end up in the
    // audio. Icy-MetaData: 1 asks for the titles to be mixed into the stream.
    socket.write("GET " + path + " HTTP/1.0\r\nHost: " + url.host().toUtf8()
                 + "\r\nIcy-MetaData: 1\r\nUser-Agent: corvane-probe\r\n\r\n");

    QByteArray received;
    qsizetype bodyStart = 0;
    qsizetype headerEnd = -1;
    while (headerEnd < 0) {
        switch (waitForData(socket, stallTimeoutMs)) {
        case Arrival::Data: break;
        case Arrival::Closed:
            capture.error = QStringLiteral("the connection closed before the answer header ended");
            return capture;
        case Arrival::Stalled:
            capture.error = QStringLiteral("no complete answer header within %1 s").arg(seconds(stallTimeoutMs));
            return capture;
        }
        received += socket.readAll();
        headerEnd = findHeaderEnd(received, &bodyStart);
        // Bounds the memory spent on an answer without an empty line. A header that is complete
        // does not fail here, however much body came with it.
        if (received.size() > 64 * 1024 && headerEnd < 0) {
            capture.error = QStringLiteral("answer header too long");
            return capture;
        }
    }
    QByteArray headerBytes = received.left(headerEnd);
    // findHeaderEnd() gives the position of the LF, so with CR LF line ends the last line still
    // has its CR.
    if (headerBytes.endsWith('\r'))
        headerBytes.chop(1);
    const Corvane::Controller::Stream::IcyAnswerHeader answer(headerBytes);
    capture.header = answer.text();
    QByteArray body = received.mid(bodyStart);

    const Corvane::Common::IcyAnalyzer::IcyAnalyzer icy;
    if (!icy.CheckIcyHeadersOkStatus(capture.header)) {
        capture.error = QStringLiteral("the server answered \"%1\"")
                            .arg(terminalText(capture.header.section(QLatin1Char('\n'), 0, 0).trimmed()));
        return capture;
    }
    // Set only once the status was accepted; the caller can tell a refused answer from a stream
    // that failed later.
    capture.headerRead = true;
    capture.metaint = answer.metaint();
    using MetaintState = Corvane::Controller::Stream::IcyAnswerHeader::MetaintState;
    if (capture.metaint.state == MetaintState::Unreadable || capture.metaint.state == MetaintState::OutOfRange) {
        // Read as 0 it would count the metadata as audio.
        capture.error = QStringLiteral("the metadata interval \"%1\" is not usable")
                            .arg(terminalText(QString::fromLatin1(answer.value("icy-metaint").value_or(QByteArray()))));
        return capture;
    }

    const auto shortOf = [&](Arrival arrival, const char* where) {
        const QString place = QString::fromLatin1(where);
        const QString count = QStringLiteral("%1 of %2 audio bytes").arg(capture.audio.size()).arg(audioBytes);
        capture.error = arrival == Arrival::Closed
            ? QStringLiteral("the connection closed%1 after %2").arg(place, count)
            : QStringLiteral("the stream sent nothing for %1 s%2 after %3").arg(seconds(stallTimeoutMs), place, count);
    };

    const quint32 metaint = capture.metaint.value;
    // Counts the audio bytes left before the next metadata block. It may reach zero in the middle
    // of a read, so it has to outlive the single pass.
    qint64 untilMetadata = metaint;
    while (capture.audio.size() < audioBytes) {
        if (body.isEmpty()) {
            const Arrival arrival = waitForData(socket, stallTimeoutMs);
            if (arrival != Arrival::Data) {
                shortOf(arrival, "");
                break;
            }
            body = socket.readAll();
        }
        // Without an interval the whole body is audio. With an interval of 8000 and 10000 bytes in
        // hand, 8000 are taken as audio and the remaining 2000 start with a metadata length byte.
        if (metaint == 0 || untilMetadata > 0) {
            const qint64 take = metaint == 0 ? body.size() : std::min<qint64>(untilMetadata, body.size());
            capture.audio += body.left(take);
            body.remove(0, take);
            untilMetadata -= take;
            continue;
        }
        // A metadata block: one length byte (x16), then the text.
        const qint64 length = qint64(quint8(body.at(0))) * 16;
        Arrival arrival = Arrival::Data;
        // A block can be spread over several reads, and nothing is taken from body until all of it
        // is there.
        while (body.size() < 1 + length && (arrival = waitForData(socket, stallTimeoutMs)) == Arrival::Data)
            body += socket.readAll();
        if (body.size() < 1 + length) {
            shortOf(arrival, " inside a metadata block,");
            break;
        }
        // A zero length means that the title has not changed, so the last text is kept. The text
        // is padded with NULs to a multiple of 16, which are dropped here.
        if (length > 0)
            capture.lastMetadata = QString::fromLatin1(body.mid(1, length)).remove(QChar(0));
        body.remove(0, 1 + length);
        untilMetadata = metaint;
    }
    // The last read can bring more audio than was asked for. A capture that ended early is shorter
    // and stays as it is.
    capture.audio.truncate(audioBytes);
    return capture;
}

// Makes text from a server printable on one line without letting control characters act on the
// terminal. Escape becomes \x1B and a bell \x07, while other characters, non-ASCII letters
// included, pass unchanged.
QString terminalText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Doubled so that a backslash sent by the server cannot be mistaken for one of the escapes
        // made here.
        case u'\\': shown += QStringLiteral("\\\\"); break;
        case u'\t': shown += QStringLiteral("\\t"); break;
        case u'\n': shown += QStringLiteral("\\n"); break;
        case u'\r': shown += QStringLiteral("\\r"); break;
        default:
            if (c.category() == QChar::Other_Control)
                shown += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
            else
                shown += c;
        }
    }
    return shown;
}
