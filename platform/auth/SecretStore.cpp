/*
 * Keeps secrets in a memory cache in front of the desktop keychain. read(), store() and remove()
 * hold one mutex over the cache and the backend job, so operations on a key do not interleave.
 * runJob() makes the asynchronous keychain call synchronous: it posts the job to a dedicated
 * thread and waits for its outcome with a time limit. Without a backend the cache is the whole
 * store.
 */
#include "platform/auth/SecretStore.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/core/DiagnosticLog.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>

#include <chrono>
#include <future>

namespace Corvane::Platform {

namespace {

const QString kService = QStringLiteral("Corvane");
constexpr auto kJobTimeout = std::chrono::seconds(10);

bool secretServiceRuns()
{
    if (!QCoreApplication::instance())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the store falls back to memory. The query below asks for a service
    // that is running now; one the bus could start on demand does not count.
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

// QtKeychain runs its jobs one after another from a queue object that lives in the
// thread of the first job; it stalls once that thread is gone. So every job of the
// process runs in this one thread, which lives until the process's lifetime ends.
class KeychainThread {
public:
    static QObject* context()
    {
        // Never destroyed: its thread ends as a shutdown step, before main returns.
        static KeychainThread* const instance = new KeychainThread;
        return instance->m_context;
    }

private:
    KeychainThread()
    {
        m_thread.setObjectName(QStringLiteral("secret-store"));
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        m_thread.start();
        ProcessLifetime::addShutdownStep([this] { end(); });
    }

    void end()
    {
        // The context is deleted in its own thread, and the blocking call makes sure that is done
        // before quit() stops the event loop. Called from the keychain thread itself, it would
        // deadlock.
        QMetaObject::invokeMethod(
            m_context, [context = m_context] { delete context; }, Qt::BlockingQueuedConnection);
        m_context = nullptr;
        m_thread.quit();
        m_thread.wait();
    }

    QThread m_thread;
    QObject* m_context = nullptr;
};

} // namespace

SecretStore& SecretStore::instance()
{
    static SecretStore store;
    return store;
}

// The backend is probed once, here. A Secret Service that appears later does not change
// m_persistent for this store.
SecretStore::SecretStore(bool probeBackend) { m_persistent = probeBackend && secretServiceRuns(); }

SecretStore::~SecretStore() = default;

bool SecretStore::isPersistent() const { return m_persistent; }

SecretStore::Lookup SecretStore::read(const QString& key)
{
    std::lock_guard lock(m_mutex);
    // A key in m_known but not in m_memory is known to be absent, so the value returned is null
    // and no job is run.
    if (m_memory.contains(key) || !isPersistent() || m_known.contains(key))
        return {true, m_memory.value(key)};
    const Outcome outcome = runJob(Operation::Read, key, QString());
    // The key is not marked as known here, which is what makes the next read ask the backend
    // again. A missing entry does count as an answer and is remembered.
    if (!outcome.ok && !outcome.missing)
        return {false, QString()};
    m_known.insert(key, true);
    if (outcome.ok)
        m_memory.insert(key, outcome.secret);
    return {true, m_memory.value(key)};
}

void SecretStore::store(const QString& key, const QString& secret)
{
    // remove() takes the mutex itself and std::mutex is not recursive, so this comes before the
    // lock. An empty text that is not null is stored like any other.
    if (secret.isNull()) {
        remove(key);
        return;
    }
    std::lock_guard lock(m_mutex);
    // Memory is updated before the backend is tried, so the secret can be read in this run even if
    // the write fails.
    m_memory.insert(key, secret);
    m_known.insert(key, true);
    if (isPersistent() && !runJob(Operation::Write, key, secret).ok)
        diagnosticLog(QStringLiteral("SecretStore: a secret could not be saved; it is kept for this run only"));
}

void SecretStore::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_memory.remove(key);
    // Marked as known so that later reads answer null from memory without asking the backend.
    m_known.insert(key, true);
    if (isPersistent())
        runJob(Operation::Delete, key, QString());
}

SecretStore::Outcome SecretStore::runJob(Operation operation, const QString& key, const QString& secret)
{
    // Shared with the job, because the caller may give up first: a late answer then sets a promise
    // that still exists and that nobody reads. The job's arguments are captured by value for the
    // same reason.
    auto promise = std::make_shared<std::promise<Outcome>>();
    auto future = promise->get_future();
    QMetaObject::invokeMethod(KeychainThread::context(), [operation, key, secret, promise] {
        QKeychain::Job* job = nullptr;
        switch (operation) {
        case Operation::Read: job = new QKeychain::ReadPasswordJob(kService); break;
        case Operation::Write: {
            auto* write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(secret);
            job = write;
            break;
        }
        case Operation::Delete: job = new QKeychain::DeletePasswordJob(kService); break;
        }
        job->setKey(key);
        // Makes QtKeychain report an error instead of falling back to unencrypted storage when no
        // keychain is available.
        job->setInsecureFallback(false);
        // Connected without a context object, so the handler runs in the keychain thread. The
        // waiting caller therefore needs no event loop.
        QObject::connect(job, &QKeychain::Job::finished, [operation, promise](QKeychain::Job* done) {
            Outcome outcome;
            outcome.ok = done->error() == QKeychain::NoError;
            outcome.missing = done->error() == QKeychain::EntryNotFound;
            if (outcome.ok && operation == Operation::Read)
                outcome.secret = static_cast<QKeychain::ReadPasswordJob*>(done)->textData();
            promise->set_value(outcome);
        });
        job->start();
    });
    // The default outcome is neither ok nor missing, which read() reports as not answered. The job
    // itself is not stopped.
    if (future.wait_for(kJobTimeout) != std::future_status::ready)
        return Outcome{};
    return future.get();
}

} // namespace Corvane::Platform
