#pragma once

#include "controller/stream/IcyAnswerHeader.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// Reads the answer header and the first audio bytes of an ICY stream, with the
// metadata blocks taken out of the audio.
struct IcyCapture {
    // The answer header without the empty line that ends it, each line decoded as UTF-8, else
    // ISO-8859-1.
    QString header;
    // Read as strictly as the app's stream reader does.
    Corvane::Controller::Stream::IcyAnswerHeader::Metaint metaint;
    QByteArray audio;
    QString lastMetadata;
    // Why the capture stopped short; empty when all audio bytes asked for came.
    QString error;
    // The header was read: its fields can be shown even when the audio fell short.
    bool headerRead = false;
};

// Gives up when the server sends nothing for stallTimeoutMs, and refuses an answer whose
// status is not "200 OK" or whose "icy-metaint" the app's reader would refuse.
IcyCapture captureIcyStream(const QUrl& url, qint64 audioBytes, int stallTimeoutMs);

// A text from a stream (a title, a header value) made safe to print on a terminal, where control
// characters would move the cursor, colour the screen or split a line: tab, line feed and
// carriage return as \t, \n and \r, every other control character (C0, DEL, C1) as \xHH, and
// the backslash as \\, so that what is shown reads back unambiguously.
QString terminalText(const QString& text);
