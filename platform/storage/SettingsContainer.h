#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::Platform {

// The app's persistent key -> value store: an INI file under the XDG config dir,
// readable by the owner only. The file is read when the container is made; reads are served
// from memory, and a write changes memory before it returns, so every thread of the process
// sees it at once. The file is written afterwards on the container's own writer thread; writes
// that come while one is under way go into the next one. flush() waits until everything written
// so far is on disk. Each write replaces the file whole (never half-written) and keeps the keys
// that another process added to it in the meantime, which this container reads with it.
// A write that fails is logged; its changes stay in memory and go with the next write.
//
// The writer ends with its container; one still running when the process lifetime ends (the
// app's own containers live until exit) gets a last write and ends then. Without a writer,
// at the very end, a write reaches the file before it returns.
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
    // Stores each pair as setValue does, in one write of the file.
    void setValues(const QList<std::pair<QString, QVariant>>& entries);
    void remove(const QString& key);
    // Returns the stored value and removes the key in one step.
    QVariant take(const QString& key);
    void clear();
    // Waits until everything written before it is in the file and synced to disk; returns at
    // once when nothing is pending. False when the file could not be written (that is logged).
    bool flush();

    QString filePath() const;

    // Runs the function with the container held by this thread alone, so that a
    // read-test-write sequence of the caller cannot interleave with another one.
    template <typename F> auto exclusive(F&& function)
    {
        std::lock_guard lock(m_sequence);
        return function();
    }

private:
    using Values = QMap<QString, QVariant>;
    // What the file does not hold yet, in the order it came: a removal (no value) also takes
    // the keys under its key; a cleared file comes first.
    struct Changes {
        bool cleared = false;
        std::vector<std::pair<QString, std::optional<QVariant>>> entries;

        bool empty() const { return !cleared && entries.empty(); }
        void add(const QString& key, std::optional<QVariant> value);
        // Adds what came after these.
        void addLater(const Changes& later);
        void applyTo(Values& values) const;
    };

    void change(const Changes& changes);
    // Wakes the writer, starting it first; without one the file is written here.
    void requestWrite();
    bool startWriter();
    void stopWriter();
    void writerLoop();
    // One write of what is pending; the request count it covers is taken on entry.
    void writeOnce();
    // Writes the changes into the file; contents is its content afterwards when it changed.
    bool writeChanges(const Changes& changes, std::optional<Values>& contents);
    static void stopAllWriters();

    mutable std::recursive_mutex m_sequence;
    // Guards m_values and m_pending together: memory always is the file with the pending
    // changes on top. Held only for the copy in or out, never across file access.
    mutable std::shared_mutex m_memoryMutex;
    Values m_values;
    Changes m_pending;
    // Guards the writer's state below.
    std::mutex m_writerMutex;
    std::condition_variable m_wake;
    std::condition_variable m_attemptEnded;
    std::uint64_t m_requested = 0;
    std::uint64_t m_attempted = 0;
    bool m_lastFailed = false;
    bool m_stopping = false;
    std::thread m_writer;
    // One write of the file at a time, on the writer or on a caller without one.
    std::mutex m_fileMutex;
    QString m_path;
};

} // namespace Corvane::Platform
