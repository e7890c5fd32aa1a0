#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>

class QSettings;

namespace Corvane::Platform {

// The app's persistent key -> value store: an INI file under the XDG config dir,
// readable by the owner only. Every write is on disk before it returns.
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
    void persistLocked(QSettings& settings);

    mutable std::recursive_mutex m_sequence;
    mutable std::mutex m_mutex;
    QString m_path;
};

} // namespace Corvane::Platform
