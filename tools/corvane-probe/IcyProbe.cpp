#include "IcyProbe.h"

#include "common/shoutcast/IcyAnalyzer.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace {

bool waitForData(QTcpSocket& socket, const QElapsedTimer& timer, int timeoutMs)
{
    if (socket.bytesAvailable() > 0)
        return true;
    const int left = timeoutMs - int(timer.elapsed());
    return left > 0 && socket.waitForReadyRead(left);
}

} // namespace

IcyCapture captureIcyStream(const QUrl& url, qint64 audioBytes, int timeoutMs)
{
    IcyCapture capture;
    if (url.scheme() != QLatin1String("http")) {
        capture.error = QStringLiteral("only http:// stream addresses are supported");
        return capture;
    }

    QTcpSocket socket;
    QElapsedTimer timer;
    timer.start();
    socket.connectToHost(url.host(), quint16(url.port(80)));
    if (!socket.waitForConnected(timeoutMs)) {
        capture.error = socket.errorString();
        return capture;
    }
    const QByteArray path = url.path(QUrl::FullyEncoded).isEmpty() ? QByteArray("/") : url.path(QUrl::FullyEncoded).toUtf8();
    socket.write("GET " + path + " HTTP/1.0\r\nHost: " + url.host().toUtf8() + "\r\nIcy-MetaData: 1\r\nUser-Agent: corvane-probe\r\n\r\n");

    QByteArray received;
    qsizetype headerEnd = -1;
    while (headerEnd < 0) {
        if (!waitForData(socket, timer, timeoutMs)) {
            capture.error = QStringLiteral("no complete answer header");
            return capture;
        }
        received += socket.readAll();
        headerEnd = received.indexOf("\r\n\r\n");
        if (received.size() > 64 * 1024 && headerEnd < 0) {
            capture.error = QStringLiteral("answer header too long");
            return capture;
        }
    }
    capture.header = QString::fromUtf8(received.left(headerEnd));
    QByteArray body = received.mid(headerEnd + 4);

    const quint32 metaint = Corvane::Common::IcyAnalyzer::IcyAnalyzer().GetIcyMetaint(capture.header);
    qint64 untilMetadata = metaint;
    while (capture.audio.size() < audioBytes) {
        if (body.isEmpty()) {
            if (!waitForData(socket, timer, timeoutMs))
                break;
            body = socket.readAll();
        }
        if (metaint == 0 || untilMetadata > 0) {
            const qint64 take = metaint == 0 ? body.size() : std::min<qint64>(untilMetadata, body.size());
            capture.audio += body.left(take);
            body.remove(0, take);
            untilMetadata -= take;
            continue;
        }
        // A metadata block: one length byte (x16), then the text.
        const qint64 length = qint64(quint8(body.at(0))) * 16;
        while (body.size() < 1 + length && waitForData(socket, timer, timeoutMs))
            body += socket.readAll();
        if (body.size() < 1 + length)
            break;
        if (length > 0)
            capture.lastMetadata = QString::fromLatin1(body.mid(1, length)).remove(QChar(0));
        body.remove(0, 1 + length);
        untilMetadata = metaint;
    }
    capture.audio.truncate(audioBytes);
    return capture;
}
