#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace Corvane::Tests {

// An icecast2 server on 127.0.0.1 and a free port, fed by ezstream from a looped MP3
// file; both run as child processes with their configuration in a temporary folder.
// Without an intake file the server makes a 10-second tone (sox + lame, CBR at the
// stream's bit rate, 44.1 kHz stereo).
//
// With ownSource the intake goes out through a source client of this class instead: the
// file's bytes unchanged and looped, of any content type (ezstream takes only MP3), paced
// at feedBytesPerSecond times a speed that can be raised while the stream runs, so a test
// can put minutes of audio through in seconds.
class IcecastServer {
public:
    struct Options {
        QString mount = QStringLiteral("/m.mp3");
        QString streamName = QStringLiteral("Corvane Test Radio");
        QString genre = QStringLiteral("Test");
        int bitrateKbps = 128;
        QString intakeFile;
        bool ownSource = false;
        QString contentType = QStringLiteral("audio/mpeg");
        // 0: the bit rate's bytes.
        qint64 feedBytesPerSecond = 0;
        // What a new listener gets at once from the server's buffer. 0 here, so a test reads live
        // data from its first byte; icecast's own default, as public stations run it, is 65535.
        int burstSizeBytes = 0;
    };

    explicit IcecastServer(Options options);
    IcecastServer();
    ~IcecastServer();
    IcecastServer(const IcecastServer&) = delete;
    IcecastServer& operator=(const IcecastServer&) = delete;

    // True when icecast2, ezstream, sox and lame are all installed.
    static bool toolsPresent();

    // Starts both peers and waits until the mount answers with audio.
    bool start(QString* error);
    void stop();
    // Ends the source only; the server goes on without it, as when a station's encoder dies.
    void stopSource();

    quint16 port() const { return m_port; }
    QString mount() const { return m_options.mount; }
    QUrl streamUrl() const;

    // Audio seconds sent per second from now on (own source only; it starts at 1).
    void setFeedSpeed(double factor);

    // Sets the stream title through the admin interface.
    bool setTitle(const QString& song, QString* error);

    // How many listeners the mount has now, as the server's admin statistics count them;
    // -1 when the statistics could not be read.
    int listenerCount(QString* error) const;

    // The answer header (up to and including the empty line) of an ICY request for the mount.
    QByteArray readAnswerHeader(QString* error) const;
    // The first metadata block that a new listener of the mount receives holding
    // `containing` (Latin-1, as the server sends titles), without its length byte and
    // with its NUL padding; an empty array when none comes within 20 seconds.
    QByteArray readMetadataBlock(const QByteArray& containing, QString* error) const;

private:
    // The whole answer to an admin request with the admin credentials; empty without one.
    QByteArray adminGet(const QByteArray& query, QString* error) const;
    bool makeIntake(QString* error);
    bool writeConfigs(QString* error);
    bool waitUntilLive(QString* error);
    QString peerOutput() const;
    bool sourceRunning() const;

    class Feeder;

    Options m_options;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QString m_sourcePassword;
    QString m_adminPassword;
    QString m_intake;
    std::unique_ptr<QProcess> m_icecast;
    std::unique_ptr<QProcess> m_ezstream;
    std::unique_ptr<Feeder> m_feeder;
};

} // namespace Corvane::Tests
