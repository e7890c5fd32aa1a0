#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace Corvane::Tests {

// A prosody XMPP server on 127.0.0.1 and a free port, run as a child process with its
// configuration and data in a temporary folder. Several virtual hosts may share it;
// messages between them stay inside the server.
class ProsodyServer {
public:
    struct Options {
        QStringList hosts = {QStringLiteral("corvane.test")};
        // Certificate and key for STARTTLS; without them the server offers no TLS.
        QString certificateFile;
        QString keyFile;
        // Lets PLAIN logins through over an unencrypted link.
        bool allowUnencryptedPlainAuth = false;
        // SASL mechanisms the server does not offer; empty: its default.
        QStringList disabledSaslMechanisms;
    };

    explicit ProsodyServer(Options options);
    ~ProsodyServer();
    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    static bool toolsPresent();

    // Accounts can be made before the start.
    bool registerUser(const QString& user, const QString& host, const QString& password, QString* error);
    // Starts the server and waits until it takes client connections. After a stop or a kill
    // it starts again on the same port with the same accounts.
    bool start(QString* error);
    // Ends the server in order.
    void stop();
    // Ends the server at once, as a crash would.
    void kill();

    quint16 port() const { return m_port; }
    bool isRunning() const;

private:
    bool writeConfig(QString* error);
    QString configFile() const;

    Options m_options;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    bool m_configured = false;
    std::unique_ptr<QProcess> m_prosody;
};

} // namespace Corvane::Tests
