/*
 * Runs one libstrophe client connection on a thread of its own and turns the library's callbacks
 * into handler calls. connect() builds the context on the caller's thread; run() then logs in,
 * loops, closes the stream and frees the context on the new thread. Other threads reach the loop
 * by setting atomic flags, filling the outbox and calling xmpp_stop under the context mutex, and a
 * 50 ms tick picks up what they left. The disconnection is reported at most once. The thread
 * shares ownership of the loop object, so that object can outlive its client.
 */
#include "platform/xmpp/XmppClient.h"

#include "platform/core/DiagnosticLog.h"

#include <strophe.h>

#include <QDeadlineTimer>

#include <atomic>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::Platform {

namespace {

// How often the loop looks at its outbox and at a stop that came before it ran;
// also the longest time a stop takes to be seen.
constexpr unsigned long LoopTickMs = 50;
// How long a closing client waits for the server to end the stream.
constexpr int CloseGraceMs = 1000;

void initializeStrophe()
{
    // Clients may be connected from several threads, while the library's global set-up has to run
    // once, before the first context is made.
    static std::once_flag once;
    std::call_once(once, [] { xmpp_initialize(); });
}

int refuseUntrustedCertificate(const xmpp_tlscert_t*, const char* const errormsg)
{
    diagnosticLog(QStringLiteral("XMPP: the server's certificate is not trusted"),
                  errormsg ? QString::fromUtf8(errormsg) : QString());
    // Zero tells the library to refuse the certificate, so the attempt ends as a connection that
    // was not logged in.
    return 0;
}

} // namespace

class XmppClient::Loop {
public:
    // Texts are held as UTF-8, ready for the library. hasBody keeps a null body apart from an
    // empty one, which still gets a body element.
    struct Outgoing {
        bool presence = false;
        QByteArray to;
        QByteArray body;
        bool hasBody = false;
    };

    Loop(XmppClientSettings settings, Handlers handlers)
        : m_settings(std::move(settings)), m_handlers(std::move(handlers))
    {
    }

    // Matters when run() never got to free the context, for instance because create() threw
    // half-way; after run() both pointers are null and this does nothing.
    ~Loop() { freeContext(); }

    // Runs on the thread that calls connect(), so a failure is thrown to that caller before a
    // thread exists.
    void create()
    {
        initializeStrophe();
        std::lock_guard lock(m_ctxMutex);
        // The library's own log on standard error, for looking into a failing login.
        if (qEnvironmentVariableIsSet("CORVANE_XMPP_DEBUG"))
            m_debugLog = xmpp_get_default_logger(XMPP_LEVEL_DEBUG);
        m_ctx = xmpp_ctx_new(nullptr, &m_log);
        m_conn = m_ctx ? xmpp_conn_new(m_ctx) : nullptr;
        if (!m_conn)
            throw std::runtime_error("the XMPP library could not make a connection");
        // The login time counts from here, not from the start of the thread. With 30000 it expires
        // after 30 s; with 0 or less it never does.
        m_loginDeadline = m_settings.loginTimeoutMs > 0 ? QDeadlineTimer(m_settings.loginTimeoutMs)
                                                        : QDeadlineTimer(QDeadlineTimer::Forever);
    }

    void run()
    {
        m_loopThread = std::this_thread::get_id();
        const QByteArray jid = m_settings.jid.toUtf8();
        const QByteArray password = m_settings.password.toUtf8();
        const QByteArray caFile = m_settings.caFile.toLocal8Bit();
        const QByteArray server = m_settings.serverAddress.toUtf8();
        // SASL only (the library's PLAIN, DIGEST-MD5 and SCRAM family), never the legacy
        // login, which it would send without hashing.
        xmpp_conn_set_flags(m_conn, m_settings.allowUnencrypted ? 0 : XMPP_CONN_FLAG_MANDATORY_TLS);
        xmpp_conn_set_jid(m_conn, jid.constData());
        xmpp_conn_set_pass(m_conn, password.constData());
        if (!caFile.isEmpty())
            xmpp_conn_set_cafile(m_conn, caFile.constData());
        xmpp_conn_set_certfail_handler(m_conn, refuseUntrustedCertificate);
        if (m_settings.keepAlive)
            xmpp_conn_set_sockopt_callback(m_conn, xmpp_sockopt_cb_keepalive);
        // The three null filters (namespace, name, type) let stanzas of any kind through to
        // onStanza.
        xmpp_handler_add(m_conn, &Loop::onStanza, nullptr, nullptr, nullptr, this);
        xmpp_global_timed_handler_add(m_ctx, &Loop::onTick, LoopTickMs, this);
        // Bounds the wait for socket events to one tick; a longer wait would delay onTick on a
        // quiet connection.
        xmpp_ctx_set_timeout(m_ctx, LoopTickMs);

        const int started = xmpp_connect_client(m_conn, server.isEmpty() ? nullptr : server.constData(),
                                                m_settings.port, &Loop::onConnection, this);
        if (started != XMPP_EOK) {
            deliverFailed(XmppFailure::NotLoggedIn);
        } else {
            // A stop that is already known skips the loop, but the connection just started still
            // has to be closed below.
            if (!m_stopRequested)
                xmpp_run(m_ctx);
            endConnection();
        }
        // Covers the paths on which the library reported no end itself, such as an attempt that
        // could not start.
        deliverDisconnected();
        freeContext();
    }

    void requestStop()
    {
        // The flag is set before the library is told: if the loop is not running yet, xmpp_stop
        // has no effect and onTick acts on the flag instead. The lock keeps freeContext() from
        // freeing the context during the call.
        m_stopRequested = true;
        std::lock_guard lock(m_ctxMutex);
        if (m_ctx)
            xmpp_stop(m_ctx);
    }

    void requestDisconnect()
    {
        // Must come before the stop, or onConnection could take the requested end for a lost
        // connection.
        m_disconnectRequested = true;
        requestStop();
    }

    void dropHandlers()
    {
        // Waits for a handler running on the loop thread; on that thread it is taken again.
        std::lock_guard lock(m_handlersMutex);
        m_dropped = true;
    }

    void queue(Outgoing outgoing)
    {
        // Touches no library object, so it works on any thread and before connect(). The stanza
        // waits for the login or the next tick after it.
        std::lock_guard lock(m_outboxMutex);
        m_outbox.push_back(std::move(outgoing));
    }

    bool isSecured() const { return m_secured; }
    QString loginMechanism() const
    {
        std::lock_guard lock(m_mechanismMutex);
        return m_mechanism;
    }
    // Until run() has stored its id, the default id equals that of no running thread, so this is
    // false.
    bool onLoopThread() const { return m_loopThread == std::this_thread::get_id(); }

private:
    template <typename Call> void deliver(Call call)
    {
        // Held during the call, which is what makes dropHandlers() wait for a running handler. The
        // mutex is recursive so that a handler may itself call close().
        std::lock_guard lock(m_handlersMutex);
        if (m_dropped)
            return;
        // Handlers are reached through callbacks of a C library, which an exception must not
        // cross.
        try {
            call(m_handlers);
        } catch (const std::exception& error) {
            diagnosticLog(QStringLiteral("XMPP: a handler failed"), QString::fromUtf8(error.what()));
        } catch (...) {
            diagnosticLog(QStringLiteral("XMPP: a handler failed"));
        }
    }

    void deliverFailed(XmppFailure failure)
    {
        deliver([failure](Handlers& handlers) {
            if (handlers.failed)
                handlers.failed(failure);
        });
    }

    void deliverDisconnected()
    {
        // Both onConnection and run() come here; the exchange lets the first one through alone.
        if (m_disconnectedDelivered.exchange(true))
            return;
        deliver([](Handlers& handlers) {
            if (handlers.disconnected)
                handlers.disconnected();
        });
    }

    // After the loop: say goodbye to the server, for a short while at most.
    void endConnection()
    {
        if (xmpp_conn_is_disconnected(m_conn))
            return;
        if (m_loginAbandoned) {
            // A server that never finished the login gets no goodbye: releasing the
            // connection closes the socket at once and reports the disconnection.
            xmpp_conn_release(m_conn);
            // Cleared so that freeContext() does not release the connection a second time.
            m_conn = nullptr;
            return;
        }
        m_disconnectRequested = true;
        xmpp_disconnect(m_conn);
        const QDeadlineTimer deadline(CloseGraceMs);
        // The main loop has ended, so the library is driven by hand in steps of up to 20 ms until
        // the stream is closed or 1000 ms have passed.
        while (!xmpp_conn_is_disconnected(m_conn) && !deadline.hasExpired())
            xmpp_run_once(m_ctx, 20);
    }

    void freeContext()
    {
        // The connection goes before the context it was made in. Clearing both pointers makes a
        // second call harmless and lets a late requestStop() skip the library.
        std::lock_guard lock(m_ctxMutex);
        if (m_conn)
            xmpp_conn_release(m_conn);
        if (m_ctx) {
            // The context does not free its timed handlers itself.
            xmpp_global_timed_handler_delete(m_ctx, &Loop::onTick);
            xmpp_ctx_free(m_ctx);
        }
        m_conn = nullptr;
        m_ctx = nullptr;
    }

    // Called on the loop thread: the failure is reported now, the disconnection once
    // the socket is closed after the loop.
    void abandonLogin()
    {
        // Stays set, so onConnection neither accepts a login that completes late nor reports a
        // second failure.
        if (m_loginAbandoned.exchange(true))
            return;
        diagnosticLog(QStringLiteral("XMPP: no login within the deadline"),
                      QStringLiteral("%1 ms").arg(m_settings.loginTimeoutMs));
        deliverFailed(XmppFailure::NotLoggedIn);
        m_disconnectRequested = true;
        m_stopRequested = true;
        xmpp_stop(m_ctx);
    }

    void sendQueued()
    {
        std::vector<Outgoing> outbox;
        {
            std::lock_guard lock(m_outboxMutex);
            // Swapping keeps the order of the stanzas and frees the lock before sending, so
            // callers of queue() do not wait for the library.
            outbox.swap(m_outbox);
        }
        for (const Outgoing& outgoing : outbox) {
            xmpp_stanza_t* stanza = outgoing.presence
                ? xmpp_presence_new(m_ctx)
                : xmpp_message_new(m_ctx, "normal", outgoing.to.constData(), nullptr);
            if (!stanza)
                continue;
            if (outgoing.presence)
                xmpp_stanza_set_to(stanza, outgoing.to.constData());
            else if (outgoing.hasBody)
                xmpp_message_set_body(stanza, outgoing.body.constData());
            xmpp_send(m_conn, stanza);
            // Gives back the reference made above; xmpp_send does not take it over.
            xmpp_stanza_release(stanza);
        }
    }

    static void onConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError,
                             void* userdata)
    {
        auto* self = static_cast<Loop*>(userdata);
        try {
            if (event == XMPP_CONN_CONNECT) {
                // Finished in the same loop pass as the deadline: too late, already failed.
                if (self->m_loginAbandoned)
                    return;
                self->m_secured = xmpp_conn_is_secured(conn) != 0;
                // From here on ticks may send. Presence goes out first, then what was queued
                // before the login, and the connected handler runs last, when isSecured() already
                // answers for this link.
                self->m_loggedIn = true;
                // Without an available presence the server holds back messages sent to the bare JID.
                xmpp_stanza_t* presence = xmpp_presence_new(self->m_ctx);
                if (presence) {
                    xmpp_send(conn, presence);
                    xmpp_stanza_release(presence);
                }
                self->sendQueued();
                const bool secured = self->m_secured;
                self->deliver([secured](Handlers& handlers) {
                    if (handlers.connected)
                        handlers.connected(secured);
                });
            } else if (event == XMPP_CONN_DISCONNECT || event == XMPP_CONN_FAIL) {
                const bool wasLoggedIn = self->m_loggedIn.exchange(false);
                // An end without errors after disconnect() is no failure. The same end unasked is
                // one: Lost after a login, otherwise LoginRefused if a login was turned down, else
                // NotLoggedIn.
                const bool failed = error != 0 || streamError || !self->m_disconnectRequested;
                if (failed && !self->m_loginAbandoned) {
                    self->deliverFailed(wasLoggedIn                ? XmppFailure::Lost
                                            : self->m_authRejected ? XmppFailure::LoginRefused
                                                                   : XmppFailure::NotLoggedIn);
                }
                self->deliverDisconnected();
                self->m_stopRequested = true;
                xmpp_stop(self->m_ctx);
            }
        } catch (...) {
            diagnosticLog(QStringLiteral("XMPP: a connection notice failed"));
        }
    }

    // The library says how the login went only in its log: a mechanism that the server
    // turned down, and the end when none is left. Lines that carry stanzas are not looked at.
    static void onLibraryLog(void* userdata, xmpp_log_level_t level, const char* area, const char* message)
    {
        auto* self = static_cast<Loop*>(userdata);
        if (self->m_debugLog && self->m_debugLog->handler)
            self->m_debugLog->handler(self->m_debugLog->userdata, level, area, message);
        // Once logged in, the outcome of the login is settled and later lines are ignored.
        if (!area || !message || self->m_loggedIn)
            return;
        const std::string_view text(message);
        const std::string_view from(area);
        if (from == "auth" && level == XMPP_LEVEL_ERROR) {
            self->m_authRejected = true;
            return;
        }
        constexpr std::string_view Sasl("SASL "), Failed(" auth failed"), Succeeded(" auth successful");
        if (from != "xmpp" || !text.starts_with(Sasl))
            return;
        if (text.ends_with(Failed)) {
            // Does not end the attempt, as another mechanism may still succeed; it counts only if
            // the connection ends before the login, since onConnection tests for Lost first.
            self->m_authRejected = true;
        } else if (text.ends_with(Succeeded)) {
            // "SASL PLAIN auth successful" has 26 characters; less 5 in front and 16 behind, the 5
            // of "PLAIN" remain.
            const std::string_view mechanism = text.substr(Sasl.size(), text.size() - Sasl.size() - Succeeded.size());
            std::lock_guard lock(self->m_mechanismMutex);
            self->m_mechanism = QString::fromUtf8(mechanism.data(), qsizetype(mechanism.size()));
        }
    }

    static int onStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata)
    {
        auto* self = static_cast<Loop*>(userdata);
        try {
            const XmppStanza view(stanza);
            self->deliver([&view](Handlers& handlers) {
                if (handlers.received)
                    handlers.received(view);
            });
        } catch (...) {
            diagnosticLog(QStringLiteral("XMPP: a received stanza failed"));
        }
        // Non-zero keeps the handler installed for the next stanza; zero would remove it.
        return 1;
    }

    static int onTick(xmpp_ctx_t* ctx, void* userdata)
    {
        auto* self = static_cast<Loop*>(userdata);
        // A stop asked for before the loop ran would be lost otherwise.
        if (self->m_stopRequested)
            xmpp_stop(ctx);
        else if (self->m_loggedIn)
            self->sendQueued();
        else if (self->m_loginDeadline.hasExpired())
            self->abandonLogin();
        // Non-zero keeps the timer going; without it queued stanzas, early stops and the login
        // deadline would go unnoticed.
        return 1;
    }

    const XmppClientSettings m_settings;
    Handlers m_handlers;
    // The context keeps a pointer to this, so it must live until freeContext() has run, which the
    // destructor ensures.
    xmpp_log_t m_log{&Loop::onLibraryLog, this};
    const xmpp_log_t* m_debugLog = nullptr;
    std::recursive_mutex m_handlersMutex;
    bool m_dropped = false;

    // Guards the lifetime of the context against requestStop() on other threads; the loop thread
    // uses both pointers without it while running.
    std::mutex m_ctxMutex;
    xmpp_ctx_t* m_ctx = nullptr;
    xmpp_conn_t* m_conn = nullptr;
    std::atomic<std::thread::id> m_loopThread;

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_disconnectRequested{false};
    std::atomic<bool> m_disconnectedDelivered{false};
    std::atomic<bool> m_loggedIn{false};
    // Set before the loop starts, read only on it.
    QDeadlineTimer m_loginDeadline;
    std::atomic<bool> m_loginAbandoned{false};
    std::atomic<bool> m_secured{false};
    // The library logs from the threads that call it as well.
    std::atomic<bool> m_authRejected{false};
    mutable std::mutex m_mechanismMutex;
    QString m_mechanism;

    std::mutex m_outboxMutex;
    std::vector<Outgoing> m_outbox;
};

XmppClient::XmppClient(XmppClientSettings settings, Handlers handlers)
    : m_loop(std::make_shared<Loop>(std::move(settings), std::move(handlers)))
{
}

XmppClient::~XmppClient()
{
    close();
    if (!m_thread.joinable())
        return;
    // A handler may destroy the client, and a thread cannot join itself. Detached, it finishes
    // run() on the loop object that its lambda co-owns.
    if (m_loop->onLoopThread())
        m_thread.detach();
    else
        m_thread.join();
}

void XmppClient::connect()
{
    // The thread stays joinable after its loop has ended, so a client that was connected once does
    // not connect again.
    if (m_thread.joinable())
        return;
    m_loop->create();
    m_thread = std::thread([loop = m_loop] { loop->run(); });
}

void XmppClient::disconnect() { m_loop->requestDisconnect(); }

void XmppClient::close()
{
    // Handlers go first, so the end brought about by the next call is not reported to them.
    m_loop->dropHandlers();
    m_loop->requestDisconnect();
}

void XmppClient::sendMessage(const QString& to, const QString& body)
{
    m_loop->queue({false, to.toUtf8(), body.toUtf8(), !body.isNull()});
}

void XmppClient::sendPresence(const QString& to) { m_loop->queue({true, to.toUtf8(), {}, false}); }

bool XmppClient::isSecured() const { return m_loop->isSecured(); }

QString XmppClient::loginMechanism() const { return m_loop->loginMechanism(); }

} // namespace Corvane::Platform
