#pragma once

#include <QString>

struct RecordOptions {
    QString address;
    QString outFolder;
    // 0: until SIGINT or SIGTERM.
    int seconds = 0;
    // 0: the app's hour.
    int hourSeconds = 0;
    int stallTimeoutMs = 10000;
    // Cuts songs at the track events of this XMPP account instead of recording continuously.
    bool cut = false;
    QString xmppJid;
    QString xmppPassword;
    // "host:port"; empty: the JID's domain on port 5222.
    QString xmppHost;
};

// Records the stream continuously, or cut into songs, with the app's engine until the time is
// up or a signal comes, then stops it as the app does. Runs the event loop; returns the exit
// code.
int recordStream(const RecordOptions& options);
