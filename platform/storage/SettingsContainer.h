#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <shared_mutex>
#include <utility>

class QSettings;

namespace Corvane::Platform {

// The app's persistent key -> value store: an INI file under the XDG config dir,
// readable by the owner only. The file is read when the container is made and again after
// each write; reads are served from memory, so a write is seen by every thread of the
// process as soon as it returns. Every write is on disk before it returns, and keys that
// another process added to the file in the meantime are kept.
//
// Threading: every member may be called from any thread.
class SettingsContainer {
public:
    // The app's container; created on first use.
    static SettingsContainer& local();

    explicit SettingsContainer(const QString& filePath);
    ~SettingsContainer();
    SettingsContainer(const SettingsContainer&) = delete;
    SettingsContainer& operator=(const SettingsContainer&) = delete;

    bool contains(const QString& key) const;
    QStringList keys() const;
    // The stored value, or an invalid QVariant when the key is missing.
    QVariant value(const QString& key) const;
    // A stored text, or a null text when the key is missing.
    QString text(const QString& key) const;
    // Stores the value; a null text or an invalid variant removes the key.
    void setValue(const QString& key, const QVariant& value);
    void setText(const QString& key, const QString& value);
    // Stores each pair as setValue does, with one write of the file for all of them.
    void setValues(const QList<std::pair<QString, QVariant>>& entries);
    void remove(const QString& key);
    // Returns the stored value and removes the key in one step.
    QVariant take(const QString& key);
    void clear();

    QString filePath() const;

    // Runs the function with the container held by this thread alone, so that a
    // read-test-write sequence of the caller cannot interleave with another one.
    template <typename F> auto exclusive(F&& function)
    {
        std::lock_guard lock(m_sequence);
        return function();
    }

private:
    // What a fresh read of the file gives; the values as the file format returns them.
    struct Snapshot {
        QStringList keys;
        QHash<QString, QVariant> values;
    };

    void persistLocked(QSettings& settings);
    // Reads the file into memory; the file lock must be held.
    void reloadLocked();

    mutable std::recursive_mutex m_sequence;
    // Orders the writers and their file accesses.
    std::mutex m_fileMutex;
    // Guards m_snapshot, held only for the copy in or out, never across file access.
    mutable std::shared_mutex m_snapshotMutex;
    Snapshot m_snapshot;
    QString m_path;
};

} // namespace Corvane::Platform
