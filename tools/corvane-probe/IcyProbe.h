#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Reads the answer header and the first audio bytes of an ICY stream, with the
// metadata blocks taken out of the audio.
struct IcyCapture {
    QString header;
    QByteArray audio;
    QString lastMetadata;
    QString error;
};

IcyCapture captureIcyStream(const QUrl& url, qint64 audioBytes, int timeoutMs);
