#pragma once

#include <QString>

namespace Corvane::Platform {

// How one XMPP client reaches and logs in to its server.
struct XmppClientSettings {
    // Account JID, with or without a resource; password as the server knows it.
    QString jid;
    QString password;
    // Where to connect; empty: the JID's domain, found through DNS.
    QString serverAddress;
    quint16 port = 5222;
    // CA bundle added to the system store (tests); empty: the system store alone.
    QString caFile;
    // STARTTLS is used whenever the server offers it; false also refuses a server
    // that does not offer it.
    bool allowUnencrypted = true;
    bool keepAlive = true;
    // How long the login may take, measured from connect() (name lookup, TCP, TLS, SASL,
    // resource binding); past it the attempt fails. 0 or less: no bound.
    int loginTimeoutMs = 30000;
};

} // namespace Corvane::Platform
