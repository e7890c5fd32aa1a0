// Pushed events from a sender account through prosody to the typed events of the
// XMPP manager, against a bare libstrophe client that only takes the body of the same
// stanzas, in the same run. Each side gets its own burst of messages; per side the
// rate (messages per second from the first send to the last arrival) and the median
// latency (send queued to arrival, sender queueing included). ratio_to_bare =
// manager rate / bare rate, each the best of the rounds: the machine is shared.
#include "api/events/XmppManager.h"
#include "platform/xmpp/XmppClient.h"
#include "tests/support/ProsodyServer.h"
#include "types/Xmpp/XmppEndBeginBase.h"

#include <benchmark/benchmark.h>
#include <strophe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Corvane::Api::Events::XmppManager;
using Corvane::Platform::XmppClient;
using Corvane::Tests::ProsodyServer;

// Both the size of a burst and the count of arrivals that waitAll waits for, so a burst is over
// only when every message has come.
constexpr int Messages = 10000;
constexpr int Rounds = 2;
const QString Domain = QStringLiteral("corvane.test");
const QString Password = QStringLiteral("bench-password");
const QString AppJid = QStringLiteral("app@corvane.test/app");
const QString BareJid = QStringLiteral("bare@corvane.test/bare");

qint64 nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// The sequence fills both %1 marks and the send time the %2 between the two @ signs: body(0)
// carries songID "song-0". The time is read while the text is built, so latency includes the wait
// in the sender's queue.
QString body(int sequence)
{
    return QStringLiteral(
               "{\"sequenceNumber\":%1,\"TYPES\":{\"jData.events.TrackEndShoutcast\":3},\"events\":[{\"TYPE\":3,"
               "\"streamUID\":\"st-1-mp3-128\",\"songID\":\"song-%1\",\"tagstring\":\"@%2@\",\"positionEnd\":"
               "{\"bytecount\":1234567,\"bytecountLocal\":7654321,\"characteristicSequence\":\"QUJDREVGR0g=\","
               "\"sequenceOffset\":17}}]}")
        .arg(sequence)
        .arg(nowNs());
}

// Arrivals of one burst: latency of each message and the time of the last one.
class Arrivals {
public:
    // Has to run before the first send of a burst, as arrivals are only counted, not matched to a
    // burst. The reserve keeps the vector from growing under the lock while messages come in.
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_latencies.clear();
        m_latencies.reserve(Messages);
    }

    void arrived(qint64 sentNs)
    {
        // Read before the lock is taken, so a wait for the mutex does not count as latency.
        const qint64 now = nowNs();
        std::lock_guard lock(m_mutex);
        m_latencies.push_back(now - sentNs);
        m_lastNs = now;
        if (int(m_latencies.size()) == Messages)
            m_done.notify_all();
    }

    // Gives up after 120 seconds and returns false. The predicate also covers a burst that was
    // complete before the wait began, when the notification has already gone by.
    bool waitAll()
    {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, std::chrono::seconds(120), [this] { return int(m_latencies.size()) >= Messages; });
    }

    double medianMs()
    {
        std::lock_guard lock(m_mutex);
        std::vector<qint64> sorted = m_latencies;
        // Works on a copy and puts only the middle element in its place: with 10000 latencies that
        // is index 5000, the upper of the two middle ones. Dividing by 1e6 turns nanoseconds into
        // milliseconds.
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2] / 1e6;
    }

    qint64 lastNs()
    {
        std::lock_guard lock(m_mutex);
        return m_lastNs;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<qint64> m_latencies;
    qint64 m_lastNs = 0;
};

// Reads the digits after the first @ and stops at the closing one, so "@123456@" gives 123456.
// Null or a text without @ gives 0. It takes a whole body as well as a bare tagstring, since
// nothing before the stamp in body() contains an @.
qint64 stampOf(const char* text)
{
    const char* at = text ? std::strchr(text, '@') : nullptr;
    return at ? std::strtoll(at + 1, nullptr, 10) : 0;
}

// The baseline: libstrophe's own loop, taking each message's body and nothing more.
class BareClient {
public:
    BareClient(quint16 port, Arrivals& arrivals) : m_arrivals(arrivals)
    {
        xmpp_initialize();
        m_ctx = xmpp_ctx_new(nullptr, nullptr);
        m_conn = xmpp_conn_new(m_ctx);
        const QByteArray jid = BareJid.toUtf8();
        const QByteArray password = Password.toUtf8();
        xmpp_conn_set_jid(m_conn, jid.constData());
        xmpp_conn_set_pass(m_conn, password.constData());
        xmpp_handler_add(m_conn, &BareClient::onMessage, nullptr, "message", nullptr, this);
        xmpp_connect_client(m_conn, "127.0.0.1", port, &BareClient::onConnection, this);
        // Started last, so the handlers and the connection are set up before the loop's thread
        // touches them.
        m_thread = std::thread([this] { xmpp_run(m_ctx); });
    }

    ~BareClient()
    {
        // The loop runs by now: the run waited for the login.
        xmpp_stop(m_ctx);
        // The loop uses the connection and the context, so its thread must have ended before
        // either is released; the connection goes before the context it was made in.
        m_thread.join();
        xmpp_conn_release(m_conn);
        xmpp_ctx_free(m_ctx);
    }

    bool waitConnected()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!m_connected && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_connected;
    }

private:
    static void onConnection(xmpp_conn_t*, xmpp_conn_event_t event, int, xmpp_stream_error_t*, void* userdata)
    {
        // Any event other than a connect clears the flag, so it shows the latest state and not
        // that a login once happened.
        static_cast<BareClient*>(userdata)->m_connected = event == XMPP_CONN_CONNECT;
    }

    static int onMessage(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata)
    {
        auto* self = static_cast<BareClient*>(userdata);
        char* text = xmpp_message_get_body(stanza);
        if (text) {
            self->m_arrivals.arrived(stampOf(text));
            // libstrophe allocated the text through this context, so it goes back the same way and
            // not through free or delete.
            xmpp_free(self->m_ctx, text);
        }
        // A nonzero result keeps the handler installed; with 0 libstrophe would drop it after the
        // first message.
        return 1;
    }

    Arrivals& m_arrivals;
    xmpp_ctx_t* m_ctx = nullptr;
    xmpp_conn_t* m_conn = nullptr;
    std::thread m_thread;
    // Written on the loop's thread and polled from the benchmark's.
    std::atomic<bool> m_connected{false};
};

struct Burst {
    double perSecond = 0;
    double medianMs = 0;
};

// Sends all messages without pause, then waits for the last arrival. A timeout returns an empty
// Burst, whose rate of 0 the caller takes as lost messages.
Burst burst(XmppClient& sender, const QString& to, Arrivals& arrivals)
{
    arrivals.reset();
    const qint64 start = nowNs();
    for (int i = 0; i < Messages; ++i)
        sender.sendMessage(to, body(i));
    if (!arrivals.waitAll())
        return {};
    // For example, a last arrival 2 seconds after the start gives 10000 / (2e9 / 1e9) = 5000
    // messages per second.
    return {Messages / ((arrivals.lastNs() - start) / 1e9), arrivals.medianMs()};
}

// Registers three accounts, starts the server and logs in a sender and the two receivers. Bursts
// begin only when all three are known to be ready, so no login time enters the figures.
void BM_PushedEvents(benchmark::State& state)
{
    ProsodyServer::Options options;
    options.hosts = {Domain};
    options.allowUnencryptedPlainAuth = true;
    ProsodyServer server(options);
    QString error;
    for (const char* user : {"app", "bare", "server"}) {
        if (!server.registerUser(QString::fromLatin1(user), Domain, Password, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    if (!server.start(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }

    Corvane::Platform::XmppClientSettings settings;
    settings.jid = QStringLiteral("server@corvane.test");
    settings.password = Password;
    settings.serverAddress = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    std::atomic<bool> senderReady{false};
    XmppClient::Handlers handlers;
    handlers.connected = [&senderReady](bool) { senderReady = true; };
    XmppClient sender(settings, handlers);
    sender.connect();

    // Declared before the manager, whose handler writes to it, so it is destroyed after the
    // manager.
    Arrivals managerArrivals;
    Corvane::Platform::XmppClientSettings connection;
    connection.serverAddress = QStringLiteral("127.0.0.1");
    connection.port = server.port();
    XmppManager manager(connection);
    std::atomic<bool> managerReady{false};
    // Added before the manager connects, so no early event is missed. The static cast relies on
    // the sender pushing nothing but the track end events that body() builds.
    manager.OnMessageStreamReceived.add([&](const XmppManager::StreamEvents& events) {
        for (const auto& event : events) {
            const auto* end = static_cast<const Corvane::Types::Xmpp::XmppEndBeginBase*>(event.get());
            // Probes are told apart by their songID and never reach the arrivals, even when
            // several come in late.
            if (end->songID == QStringLiteral("ready"))
                managerReady = true;
            else
                managerArrivals.arrived(stampOf(end->tagstring.toLatin1().constData()));
        }
    });
    manager.ConnectToXMPPServer(AppJid, Password);

    Arrivals bareArrivals;
    BareClient bare(server.port(), bareArrivals);

    // One limit of 30 seconds for both loops below; the bare client's wait has its own, which
    // starts only once these two have succeeded.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!senderReady && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The manager says it is logged in only to its log; a first message proves it.
    while (!managerReady && Clock::now() < deadline) {
        // Repeated every 100 ms, because a probe sent before the manager has logged in may not
        // reach it.
        sender.sendMessage(AppJid, body(0).replace(QStringLiteral("song-0"), QStringLiteral("ready")));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!senderReady || !managerReady || !bare.waitConnected()) {
        state.SkipWithError("the clients did not log in");
        return;
    }

    Burst bestManager;
    Burst bestBare;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            // The bursts run one after the other, so the two receivers do not compete for the
            // server and the sender.
            const Burst viaManager = burst(sender, AppJid, managerArrivals);
            const Burst viaBare = burst(sender, BareJid, bareArrivals);
            if (viaManager.perSecond == 0 || viaBare.perSecond == 0) {
                state.SkipWithError("messages were lost");
                return;
            }
            // The whole Burst is kept, so the reported latency belongs to the round with the best
            // rate and is not itself the lowest one.
            if (viaManager.perSecond > bestManager.perSecond)
                bestManager = viaManager;
            if (viaBare.perSecond > bestBare.perSecond)
                bestBare = viaBare;
        }
    }
    state.counters["messages_per_s"] = bestManager.perSecond;
    state.counters["median_latency_ms"] = bestManager.medianMs;
    state.counters["bare_messages_per_s"] = bestBare.perSecond;
    state.counters["bare_median_latency_ms"] = bestBare.medianMs;
    // Above 1 the manager was faster: 4000 against 5000 messages per second gives 0.8. The divisor
    // is not zero here, as a round with a zero rate has already returned.
    state.counters["ratio_to_bare"] = bestManager.perSecond / bestBare.perSecond;
}

// One iteration, since the repeats are the rounds inside it. Real time counts, because much of the
// work happens on other threads and in the server's process.
BENCHMARK(BM_PushedEvents)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
