#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Reads the answer header and the first audio bytes of an ICY stream, with the
// metadata blocks taken out of the audio.
struct IcyCapture {
    // The answer header without the empty line that ends it.
    QString header;
    QByteArray audio;
    QString lastMetadata;
    // Why the capture stopped short; empty when all audio bytes asked for came.
    QString error;
    // The header was read: its fields can be shown even when the audio fell short.
    bool headerRead = false;
};

// Gives up when the server sends nothing for stallTimeoutMs, and refuses an answer whose
// status is not "200 OK".
IcyCapture captureIcyStream(const QUrl& url, qint64 audioBytes, int stallTimeoutMs);
