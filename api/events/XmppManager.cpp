/*
 * Keeps one XMPP connection going for a session and hands the events of each pushed message to
 * subscribers. A connect or disconnect raises wishCount and each new client gets its own
 * generation, so work begun for an older wish or client notices and gives up. Failures arrive in
 * OnClientError, which drops the connection and schedules reconnect(), and that leads back into
 * startClient(). Messages pass from OnClientReceive through ParseXmppMessage to the three Extract
 * methods. clientMutex guards the connection state and is released before a client is called or an
 * event raised; lockObject covers message handling.
 */
#include "api/events/XmppManager.h"

#include "api/events/XmppMessageError.h"
#include "api/services/AppServices.h"
#include "common/HouseKeeper.h"
#include "common/log/ImprovedLogger.h"
#include "platform/async/ExceptionText.h"

#include <QThreadPool>

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

namespace Corvane::Api::Events {

using Common::XmppEventType;
using Platform::XmppClient;
using Platform::XmppStanza;

namespace {

const QString FrameLine(61, u'=');

void logXmppLine(const QString& text)
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(text, QStringLiteral("")));
}

QString typeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    // __cxa_demangle allocates its result with malloc, so it is released with free; after a
    // failure the pointer is null, which free accepts.
    std::free(demangled);
    return name;
}

// Type and text of the exception being handled.
QString currentExceptionText()
{
    // Must run inside a catch block: outside one there is no current exception to describe.
    // Without a type, the text stands alone.
    const std::type_info* type = abi::__cxa_current_exception_type();
    const QString text = Platform::exceptionText(std::current_exception());
    return type ? typeName(*type) + QStringLiteral(": ") + text : text;
}

// The domain of a JID: after the "@" of its bare part, before any resource.
QString jidDomain(const QString& jid)
{
    // The resource goes first because it may itself contain "@": "u@host/r@1" gives "host". A JID
    // without "@" is taken as a domain already.
    const QString bare = jid.section(u'/', 0, 0);
    const qsizetype at = bare.indexOf(u'@');
    return at < 0 ? bare : bare.mid(at + 1);
}

// Only the session's own server and its subdomains may push events.
bool isTrustedDomain(const QString& domain, const QString& host)
{
    // An empty host would otherwise equal an empty domain and also match one that ends in a dot.
    if (host.isEmpty())
        return false;
    if (domain.compare(host, Qt::CaseInsensitive) == 0)
        return true;
    // The character before the suffix must be a dot. With host "b.c", the domain "a.b.c" has one
    // at index 5 - 3 - 1 = 1 and passes, while "xxb.c" has an "x" there and fails. The size check
    // keeps that index at 1 or more.
    return domain.size() > host.size() + 1 && domain.endsWith(host, Qt::CaseInsensitive)
        && domain.at(domain.size() - host.size() - 1) == u'.';
}

} // namespace

XmppManager& XmppManager::Instance() { return AppServices::current().xmpp(); }

// The callback holds a bare this, so the reconnector has to be stopped before the manager's
// members go; CloseClient does that from the destructor.
XmppManager::XmppManager(Platform::XmppClientSettings connection, XmppBackoffPolicy backoff)
    : connection(std::move(connection)), backoff(backoff), reconnector([this] { reconnect(); })
{
}

XmppManager::~XmppManager() { CloseClient(); }

void XmppManager::CloseClient()
{
    {
        std::lock_guard lock(clientMutex);
        wanted = false;
        ++wishCount;
    }
    // Called without clientMutex, since a running attempt locks it and stop() waits for that
    // attempt. Once it returns no retry can store another client, so the client is taken only
    // afterwards. Stopping is final: later schedule() calls do nothing.
    reconnector.stop();
    std::shared_ptr<XmppClient> client;
    {
        std::lock_guard lock(clientMutex);
        client = std::move(xmppClient);
    }
    isConnected = false;
    if (client)
        client->close();
    // The last reference ends the client's loop thread here.
}

// The first element keeps the resource, the second does not: "u@host/r" gives "u@host/r" and
// "host".
QStringList XmppManager::ParseJid(const QString& jid)
{
    const qsizetype at = jid.indexOf(u'@');
    if (at < 0)
        throw std::invalid_argument("the JID has no \"@\"");
    const QString afterAt = jid.mid(at + 1);
    return {jid, afterAt.section(u'/', 0, 0)};
}

void XmppManager::ConnectToXMPPServer(const QString& jid, const QString& password)
{
    try {
        // Parsed before any state changes, so a JID without "@" is only logged and the present
        // connection stays as it is.
        const QStringList parts = ParseJid(jid);
        quint64 wish = 0;
        {
            std::lock_guard lock(clientMutex);
            this->jid = jid;
            id = parts[0];
            this->password = password;
            host = parts[1];
            wanted = true;
            wish = ++wishCount;
            failedSinceLogin = false;
            backoff.reset();
        }
        // A retry left waiting would read the new wish number, take it for its own and replace the
        // client started below.
        reconnector.cancel();
        startClient(wish);
        // Success here means that the connection was requested; the login is reported later
        // through OnClientConnected.
        logXmppLine(QStringLiteral("XmppManager: method ConnectToXMPPServer finished with success..."));
    } catch (...) {
        logXmppLine(QStringLiteral("XmppManager: method ConnectToXMPPServer finished with error... ")
                    + currentExceptionText());
    }
}

void XmppManager::startClient(quint64 wish)
{
    // The previous client goes first, handlers and all, so that it neither lingers on the
    // server nor delivers a message a second time.
    std::shared_ptr<XmppClient> previous;
    quint64 generation = 0;
    Platform::XmppClientSettings settings = connection;
    QString sessionHost;
    {
        std::lock_guard lock(clientMutex);
        // A caller overtaken by a newer connect or disconnect leaves here, before it touches the
        // client that belongs to the newer wish.
        if (wish != wishCount)
            return;
        previous = std::move(xmppClient);
        // From here on isCurrent() is false for the previous client's session, so its late
        // callbacks are ignored even before it is closed.
        generation = ++clientGeneration;
        settings.jid = id;
        settings.password = password;
        sessionHost = host;
    }
    if (previous) {
        // Closed here, so no handler of it runs any more; its loop thread ends at its next
        // turn (a while after the goodbye), and the wait for that is left to the pool, so
        // the caller (the UI thread in a session start) returns at once. The pool drains
        // before the process ends.
        previous->close();
        QThreadPool::globalInstance()->start([ended = std::move(previous)]() mutable { ended.reset(); });
    }

    // The handlers share this copy of generation and host, so they can read both without
    // clientMutex.
    auto session = std::make_shared<Session>(Session{generation, sessionHost, XmppEventsFactory()});
    if (settings.serverAddress.isEmpty())
        settings.serverAddress = sessionHost;

    // Set before the connection is requested, so before the connected handler can run.
    auto self = std::make_shared<std::weak_ptr<XmppClient>>();
    XmppClient::Handlers handlers;
    // self is weak because the client is given this handler: a strong pointer would let the client
    // keep itself alive. One report from the client serves both as login and as resource binding,
    // in that order.
    handlers.connected = [this, session, self](bool secured) {
        const auto current = self->lock();
        OnClientConnected(*session, secured, current ? current->loginMechanism() : QString());
        OnClientResourceBound(*session);
    };
    handlers.failed = [this, session](Platform::XmppFailure failure) { OnClientError(*session, failure); };
    handlers.disconnected = [this, session] { OnClientDisconnected(*session); };
    handlers.received = [this, session](const XmppStanza& stanza) { OnClientReceive(*session, stanza); };
    auto client = std::make_shared<XmppClient>(std::move(settings), std::move(handlers));
    *self = client;
    {
        // Check and store share one lock: an earlier disconnect is noticed here and the new client
        // is dropped unconnected, while a later one finds the client stored. The generation is
        // compared too, because a retry and a connect can carry the same wish number.
        std::lock_guard lock(clientMutex);
        // A disconnect or a newer connect came meanwhile.
        if (wish != wishCount || generation != clientGeneration)
            return;
        xmppClient = client;
    }
    // Before the request: a failure reported at once must leave it false. A client that
    // cannot even start leaves the flag as it was.
    const bool wasConnected = isConnected.exchange(true);
    try {
        client->connect();
    } catch (...) {
        isConnected = wasConnected;
        // ConnectToXMPPServer logs this, while reconnect() also schedules another wait.
        throw;
    }
}

// Runs on the reconnector's thread. The wish number is copied under the lock, so a connect or
// disconnect that comes after it makes startClient() give up.
void XmppManager::reconnect()
{
    quint64 wish = 0;
    {
        std::lock_guard lock(clientMutex);
        if (!wanted)
            return;
        wish = wishCount;
    }
    logXmppLine(QStringLiteral("XmppManager: a new connection to the XMPP server is requested"));
    try {
        startClient(wish);
    } catch (...) {
        logXmppLine(QStringLiteral("XmppManager: the new connection could not be started - ") + currentExceptionText());
        int retry = 0;
        {
            std::lock_guard lock(clientMutex);
            // After a change of wish the backoff belongs to the newer connection, so no wait is
            // drawn from it and retry stays 0, which means no further attempt.
            if (wanted && wish == wishCount)
                retry = backoff.nextDelayMs();
        }
        // This runs inside the attempt itself, which schedule() allows; the new wait begins once
        // the attempt has returned.
        if (retry > 0)
            reconnector.schedule(std::chrono::milliseconds(retry));
    }
}

void XmppManager::DissconnectFromXMPPServer()
{
    {
        std::lock_guard lock(clientMutex);
        // Cleared before the connection is dropped, so that a failure reported meanwhile schedules
        // no retry and a running attempt finds its wish outdated.
        wanted = false;
        ++wishCount;
    }
    // Cancelled rather than stopped, so that a later connect can still use the reconnector.
    reconnector.cancel();
    dropConnection();
}

void XmppManager::dropConnection()
{
    std::shared_ptr<XmppClient> client;
    {
        std::lock_guard lock(clientMutex);
        // Copied, not moved: the client stays stored until startClient() or CloseClient() takes
        // it. The disconnect runs outside the lock, so a handler that needs clientMutex is not
        // held up by it.
        client = xmppClient;
    }
    if (client)
        client->disconnect();
    isConnected = false;
}

void XmppManager::OnClientConnected(const Session& session, bool secured, const QString& mechanism)
{
    // As in the other client handlers, exceptions end in the log here and do not reach the XMPP
    // loop that made the call.
    try {
        if (!isCurrent(session))
            return;
        isConnected = true;
        bool again = false;
        {
            std::lock_guard lock(clientMutex);
            // Read and cleared under one lock, so a recovery is announced once: after two failed
            // attempts the next login gives true, and a login after that without a new failure
            // gives false.
            again = failedSinceLogin;
            failedSinceLogin = false;
            backoff.reset();
        }
        logXmppLine(QStringLiteral("XmppManager: OnClientConnected: XMPP reports that the connection was installed"));
        if (again)
            logXmppLine(QStringLiteral("XmppManager: OnClientConnected: the connection is back after a failure"));
        if (!mechanism.isEmpty())
            logXmppLine(QStringLiteral("XmppManager: OnClientConnected: logged in with ") + mechanism);
        if (!secured)
            logXmppLine(QStringLiteral(
                "XmppManager: OnClientConnected: the server offers no encryption, the link is unencrypted"));
        OnConnectionInstalled.raise(again);
    } catch (...) {
        logXmppLine(QStringLiteral("XmppManager: OnClientConnected failed - ") + currentExceptionText());
    }
}

void XmppManager::OnClientDisconnected(const Session& session)
{
    try {
        if (!isCurrent(session))
            return;
        // Only the flag changes here. Retries come from OnClientError, so a plain disconnect
        // starts none.
        isConnected = false;
        logXmppLine(
            QStringLiteral("XmppManager: OnClientDisconnected: XMPP reports that the connection was Disconnected"));
    } catch (...) {
        logXmppLine(QStringLiteral("XmppManager: OnClientDisconnected failed - ") + currentExceptionText());
    }
}

void XmppManager::OnClientResourceBound(const Session& session)
{
    try {
        if (!isCurrent(session))
            return;
        logXmppLine(QStringLiteral("XmppManager: OnClientResourceBound: XMPP reports that the resource was bound"));
    } catch (...) {
        logXmppLine(QStringLiteral("XmppManager: OnClientResourceBound failed - ") + currentExceptionText());
    }
}

void XmppManager::OnClientError(const Session& session, Platform::XmppFailure failure)
{
    try {
        if (!isCurrent(session))
            return;
        logXmppLine(QStringLiteral("XmppManager: OnClientError: XMPP reports that the connection was failed"));
        QString account;
        // Stays 0 when no new attempt is to follow: the login was refused or the channel is no
        // longer wanted.
        int retry = 0;
        {
            std::lock_guard lock(clientMutex);
            account = id;
            failedSinceLogin = true;
            if (wanted && failure != Platform::XmppFailure::LoginRefused)
                retry = backoff.nextDelayMs();
        }
        switch (failure) {
        case Platform::XmppFailure::LoginRefused:
            logXmppLine(QStringLiteral("XmppManager: OnClientError: the server refused the login of ") + account);
            break;
        case Platform::XmppFailure::Lost:
            logXmppLine(QStringLiteral("XmppManager: OnClientError: the connection to the server was lost"));
            break;
        case Platform::XmppFailure::NotLoggedIn:
            logXmppLine(QStringLiteral("XmppManager: OnClientError: no connection to the server came about"));
            break;
        }
        // Must come before schedule(): with a short wait the retry could already have stored its
        // new client, and this call would then disconnect that one.
        dropConnection();
        if (retry > 0) {
            // The wait is kept in milliseconds and logged in seconds, so 1500 appears as 1.5.
            logXmppLine(QStringLiteral("XmppManager: OnClientError: a new connection follows in %1 s")
                            .arg(QString::number(retry / 1000.0)));
            reconnector.schedule(std::chrono::milliseconds(retry));
        }
        // Subscribers get the wait as well, so a retry of 0 tells them that no attempt was
        // scheduled for this failure.
        OnConnectionFailed.raise(XmppConnectionFailure{failure, retry});
    } catch (...) {
        logXmppLine(QStringLiteral("XmppManager: OnClientError failed - ") + currentExceptionText());
    }
}

void XmppManager::OnClientReceive(const Session& session, const XmppStanza& stanza)
{
    // Taken before the isCurrent() check, so a message that waited behind another is dropped if
    // its client was replaced meanwhile. The lock is held while subscribers run and is not
    // recursive, so a subscriber must not cause a nested call of this method on its thread.
    std::lock_guard lock(lockObject);
    if (!isCurrent(session) || !stanza.isMessage())
        return;
    const QString domain = jidDomain(stanza.from());
    // No sender means the account's own server.
    if (!stanza.from().isEmpty() && !isTrustedDomain(domain, session.host)) {
        logXmppLine(QStringLiteral("XmppManager: OnClientReceive: a message from a foreign domain was dropped - ")
                    + domain);
        return;
    }
    ParseXmppMessage(session, stanza);
}

std::shared_ptr<XmppMessage> XmppManager::ParseXmppMessage(const Session& session, const XmppStanza& stanza)
{
    // Declared outside the try block so that the catch can log the raw text of the message that
    // failed.
    QString text;
    try {
        text = stanza.body();
        // A null body means there is none; an empty one goes on to the factory. The whole stanza
        // replaces the missing text, so the log entry shows what arrived.
        if (text.isNull()) {
            text = stanza.toXml();
            throw XmppMessageError(QStringLiteral("the message has no body"));
        }
        auto message = session.xmppEventsFactory.GetConvertedXmppMessage(text, session.host);
        if (!message->events.isEmpty()) {
            // Refresh events are handed out only while the app is in the foreground; at other
            // times they are dropped, not kept for later. Replace and stream events go out in
            // either state.
            if (Common::HouseKeeper::ApplicationLifeCircleState == Common::AppLifeCircleState::FOREGROUND)
                ExtractItemsForRefresh(*message);
            ExtractItemsForReplace(*message);
            ExtractItemsForStream(*message);
        }
        return message;
    } catch (...) {
        const QString newline = QStringLiteral("\n");
        logXmppLine(QStringLiteral("XmppManager: method ParseXmppMessage finished with error - ")
                    + currentExceptionText() + newline + FrameLine + newline + text + newline + FrameLine);
        // A null result marks a message that failed. An exception from a later Extract step also
        // ends here, after earlier lists may already have been delivered.
        return nullptr;
    }
}

void XmppManager::ExtractItemsForStream(const XmppMessage& message)
{
    StreamEvents itemsForStream;
    for (const auto& event : message.events) {
        const XmppEventType type = event->EventType;
        // Begin, end and realignment events share one list, so subscribers see them in message
        // order relative to each other.
        if (type == XmppEventType::BEGIN_EVENT || type == XmppEventType::END_EVENT
            || type == XmppEventType::REALIGNMENT_EVENT)
            itemsForStream.append(event);
    }
    if (!itemsForStream.isEmpty() && OnMessageStreamReceived.hasHandlers())
        OnMessageStreamReceived.raise(itemsForStream);
}

void XmppManager::ExtractItemsForReplace(const XmppMessage& message)
{
    ReplaceEvents replaceItems;
    for (const auto& event : message.events) {
        if (event->EventType != XmppEventType::REPLACE_EVENT)
            continue;
        // Both the type value and the class must fit: an event marked as a replacement but of
        // another class is left out without a log line.
        if (auto replace = std::dynamic_pointer_cast<Types::Xmpp::XmppReplaceItemEvent>(event))
            replaceItems.append(std::move(replace));
    }
    if (!replaceItems.isEmpty() && OnMessageReplaceReceived.hasHandlers())
        OnMessageReplaceReceived.raise(replaceItems);
}

void XmppManager::ExtractItemsForRefresh(const XmppMessage& message)
{
    RefreshEvents itemsForRefresh;
    for (const auto& event : message.events) {
        if (event->EventType != XmppEventType::REFRESH_EVENT)
            continue;
        if (auto refresh = std::dynamic_pointer_cast<Types::Xmpp::XmppRefreshEvent>(event))
            itemsForRefresh.append(std::move(refresh));
    }
    // Raised once with the whole list, and not at all for a message without refresh events.
    if (!itemsForRefresh.isEmpty() && OnMessageRefreshReceived.hasHandlers())
        OnMessageRefreshReceived.raise(itemsForRefresh);
}

} // namespace Corvane::Api::Events
