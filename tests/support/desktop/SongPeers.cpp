/*
 * Runs a local XMPP server with two accounts and logs a sender in as one of them, so that send()
 * can message the other, the app's. start() has to succeed before environment() or send(), which
 * use the objects it makes.
 */
#include "tests/support/desktop/SongPeers.h"

#include "tests/api/events/XmppSender.h"

#include <QTest>

namespace Corvane::Tests {

namespace {

const QString kSessionId = QStringLiteral("DemoSession0001");

} // namespace

SongPeers::SongPeers() = default;

SongPeers::~SongPeers()
{
    // The sender is logged in to the server and was made from it, so it goes first.
    m_sender.reset();
    m_prosody.reset();
}

bool SongPeers::start(QString* error)
{
    ProsodyServer::Options options;
    options.hosts = {kDomain};
    options.allowUnencryptedPlainAuth = true;
    m_prosody = std::make_unique<ProsodyServer>(options);
    if (!m_prosody->registerUser(QStringLiteral("demo"), kDomain, kSessionId, error)
        || !m_prosody->registerUser(QStringLiteral("songs"), kDomain, kSessionId, error) || !m_prosody->start(error))
        return false;
    m_sender = std::make_unique<XmppSender>(*m_prosody, QStringLiteral("songs@") + kDomain, kSessionId);
    // The wait keeps the event loop running, which the login needs to make progress.
    if (!QTest::qWaitFor([this] { return m_sender->isConnected(); }, 20000)) {
        *error = QStringLiteral("the song server's sender did not log in");
        return false;
    }
    return true;
}

QList<QPair<QString, QVariant>> SongPeers::settings()
{
    return {{QStringLiteral("UseMinimumLengthOfRecordedSong"), QStringLiteral("0")}};
}

QProcessEnvironment SongPeers::environment() const
{
    // Holds this one variable and nothing of the system's environment.
    QProcessEnvironment env;
    env.insert(QStringLiteral("CORVANE_TEST_XMPP_SERVER"),
               QStringLiteral("127.0.0.1:") + QString::number(m_prosody->port()));
    return env;
}

void SongPeers::send(const QString& body) { m_sender->client().sendMessage(kAppJid, body); }

} // namespace Corvane::Tests
