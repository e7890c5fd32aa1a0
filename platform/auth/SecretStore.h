#pragma once

#include <QHash>
#include <QString>

#include <mutex>

namespace Corvane::Platform {

// Secrets of the user (the account password), kept in the desktop's Secret Service.
// Where no Secret Service runs, secrets live in this process's memory only and are
// gone at exit: they are never written to a file.
class SecretStore {
public:
    static SecretStore& instance();

    // probeBackend false: memory only, whatever runs on the session bus.
    explicit SecretStore(bool probeBackend = true);
    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // True when secrets survive the process.
    bool isPersistent() const;
    // What a read found. A backend that failed to answer (locked, timed out) tells
    // nothing about the secret: answered is false and it is asked again next time.
    struct Lookup {
        bool answered = true;
        QString secret; // null when none is stored
    };
    Lookup read(const QString& key);
    // Stores the secret; a null text removes it.
    void store(const QString& key, const QString& secret);
    void remove(const QString& key);

private:
    enum class Operation { Read, Write, Delete };
    struct Outcome {
        bool ok = false;
        bool missing = false; // the backend answered: no such secret
        QString secret;
    };
    Outcome runJob(Operation operation, const QString& key, const QString& secret);

    std::mutex m_mutex;
    QHash<QString, QString> m_memory;
    QHash<QString, bool> m_known; // keys already looked up in the backend
    bool m_persistent = false;
};

} // namespace Corvane::Platform
