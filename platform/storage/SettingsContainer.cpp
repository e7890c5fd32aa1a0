#include "platform/storage/SettingsContainer.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/storage/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <set>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane::Platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The containers whose writer may run; the process lifetime's end stops them all.
std::mutex g_writersMutex;
bool g_shutdownStepAdded = false;
std::set<SettingsContainer*>& writers()
{
    static auto* const set = new std::set<SettingsContainer*>;
    return *set;
}

// Creates the file with mode 0600 before anything is written into it, so that
// its content is never readable by others, not even for a moment.
void createPrivateFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
    QFile::setPermissions(path, kOwnerOnly);
}

// Every file access opens the file through its own QSettings in the calling thread.
// A shared one would post its update events to the thread that made it and flush
// there, outside our lock; a pool thread never runs them at all.
QSettings opened(const QString& path) { return QSettings(path, QSettings::IniFormat); }

QMap<QString, QVariant> contentsOf(const QSettings& settings)
{
    QMap<QString, QVariant> values;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        values.insert(key, settings.value(key));
    return values;
}

// The key as the file format files it: no leading, trailing or doubled slashes.
QString normalizedKey(const QString& key)
{
    if (!key.contains(u'/'))
        return key;
    QString result;
    result.reserve(key.size());
    for (const QChar character : key) {
        if (character == u'/' && (result.isEmpty() || result.endsWith(u'/')))
            continue;
        result.append(character);
    }
    if (result.endsWith(u'/'))
        result.chop(1);
    return result;
}

bool isUnder(const QString& key, const QString& group)
{
    return key.size() > group.size() && key.startsWith(group) && key.at(group.size()) == u'/';
}

// What the file format does with a value or a removal, which takes the keys under the key too.
void apply(QMap<QString, QVariant>& values, const QString& key, const std::optional<QVariant>& value)
{
    if (value) {
        values.insert(key, *value);
        return;
    }
    values.remove(key);
    for (auto it = values.lowerBound(key + u'/'); it != values.end() && isUnder(it.key(), key);)
        it = values.erase(it);
}

// Whether the file holds the key or keys under it.
bool holds(QSettings& settings, const QString& key)
{
    if (settings.contains(key))
        return true;
    settings.beginGroup(key);
    const bool under = !settings.allKeys().isEmpty();
    settings.endGroup();
    return under;
}

// Whether the stored value already is what writing value would read back as: texts, flags and
// whole numbers come back from the file as their text (or, from Qt's cache of the file, as
// what was written). Other kinds are always written.
bool readsBackAs(const QVariant& stored, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return (stored.typeId() == QMetaType::QString || stored.typeId() == value.typeId())
            && stored.toString() == value.toString();
    default:
        return false;
    }
}

QString failureText(QSettings::Status status)
{
    return status == QSettings::FormatError ? QStringLiteral("its content could not be read")
                                            : QStringLiteral("it could not be written");
}

} // namespace

void SettingsContainer::Changes::add(const QString& key, std::optional<QVariant> value)
{
    std::erase_if(entries,
                  [&](const auto& entry) { return entry.first == key || (!value && isUnder(entry.first, key)); });
    entries.emplace_back(key, std::move(value));
}

void SettingsContainer::Changes::addLater(const Changes& later)
{
    if (later.cleared) {
        *this = later;
        return;
    }
    for (const auto& [key, value] : later.entries)
        add(key, value);
}

void SettingsContainer::Changes::applyTo(Values& values) const
{
    if (cleared)
        values.clear();
    for (const auto& [key, value] : entries)
        apply(values, key, value);
}

SettingsContainer& SettingsContainer::local()
{
    static SettingsContainer container(AppFolders::configFolder() + QStringLiteral("/LocalSettings.ini"));
    return container;
}

SettingsContainer::SettingsContainer(const QString& filePath) : m_path(filePath)
{
    createPrivateFile(m_path);
    m_values = contentsOf(opened(m_path));
}

SettingsContainer::~SettingsContainer()
{
    {
        std::lock_guard lock(g_writersMutex);
        writers().erase(this);
    }
    stopWriter();
}

QString SettingsContainer::filePath() const { return m_path; }

bool SettingsContainer::contains(const QString& key) const
{
    std::shared_lock lock(m_memoryMutex);
    return m_values.contains(normalizedKey(key));
}

QStringList SettingsContainer::keys() const
{
    std::shared_lock lock(m_memoryMutex);
    return m_values.keys();
}

QVariant SettingsContainer::value(const QString& key) const
{
    std::shared_lock lock(m_memoryMutex);
    return m_values.value(normalizedKey(key));
}

QString SettingsContainer::text(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return QString();
    QString result = stored.toString();
    // A stored empty text must not read back as a missing one.
    if (result.isNull())
        result = QLatin1String("");
    return result;
}

void SettingsContainer::setValue(const QString& key, const QVariant& value) { setValues({{key, value}}); }

void SettingsContainer::setValues(const QList<std::pair<QString, QVariant>>& entries)
{
    Changes changes;
    for (const auto& [key, value] : entries) {
        const QString name = normalizedKey(key);
        // The file format takes no empty key.
        if (name.isEmpty())
            continue;
        const bool removal = !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull());
        changes.add(name, removal ? std::nullopt : std::optional<QVariant>(value));
    }
    if (!changes.empty())
        change(changes);
}

void SettingsContainer::setText(const QString& key, const QString& value)
{
    setValue(key, value.isNull() ? QVariant() : QVariant(value));
}

void SettingsContainer::remove(const QString& key) { setValues({{key, QVariant()}}); }

QVariant SettingsContainer::take(const QString& key)
{
    const QString name = normalizedKey(key);
    QVariant stored;
    {
        std::unique_lock lock(m_memoryMutex);
        stored = m_values.value(name);
        if (!stored.isValid())
            return stored;
        apply(m_values, name, std::nullopt);
        m_pending.add(name, std::nullopt);
    }
    requestWrite();
    return stored;
}

void SettingsContainer::clear()
{
    Changes changes;
    changes.cleared = true;
    change(changes);
}

void SettingsContainer::change(const Changes& changes)
{
    {
        std::unique_lock lock(m_memoryMutex);
        changes.applyTo(m_values);
        m_pending.addLater(changes);
    }
    requestWrite();
}

bool SettingsContainer::flush()
{
    std::unique_lock lock(m_writerMutex);
    if (m_requested == m_attempted) {
        bool nothingPending = false;
        {
            std::shared_lock memory(m_memoryMutex);
            nothingPending = m_pending.empty();
        }
        if (nothingPending)
            return true;
        // What a failed write left, or a change whose request is still on its way: one more write.
        ++m_requested;
    }
    const std::uint64_t target = m_requested;
    if (m_writer.joinable()) {
        m_wake.notify_one();
        m_attemptEnded.wait(lock, [&] { return m_attempted >= target; });
        return !m_lastFailed;
    }
    lock.unlock();
    writeOnce();
    lock.lock();
    return !m_lastFailed;
}

void SettingsContainer::requestWrite()
{
    {
        std::lock_guard lock(m_writerMutex);
        ++m_requested;
        if (m_writer.joinable()) {
            m_wake.notify_one();
            return;
        }
    }
    if (!startWriter())
        flush();
}

bool SettingsContainer::startWriter()
{
    // Under the list's lock, so that the lifetime's end either sees this writer or refuses it.
    std::lock_guard lock(g_writersMutex);
    if (ProcessLifetime::endingNow())
        return false;
    writers().insert(this);
    if (!std::exchange(g_shutdownStepAdded, true))
        ProcessLifetime::addShutdownStep(&SettingsContainer::stopAllWriters);
    std::lock_guard writerLock(m_writerMutex);
    if (!m_writer.joinable())
        m_writer = std::thread([this] { writerLoop(); });
    return true;
}

void SettingsContainer::stopWriter()
{
    // Also what a failed write left gets one more try.
    flush();
    std::thread writer;
    {
        std::lock_guard lock(m_writerMutex);
        m_stopping = true;
        writer = std::move(m_writer);
    }
    m_wake.notify_all();
    // It ends once everything requested so far is written.
    if (writer.joinable())
        writer.join();
    std::lock_guard lock(m_writerMutex);
    m_stopping = false;
}

void SettingsContainer::stopAllWriters()
{
    std::lock_guard lock(g_writersMutex);
    g_shutdownStepAdded = false;
    for (SettingsContainer* container : writers())
        container->stopWriter();
}

void SettingsContainer::writerLoop()
{
    ::pthread_setname_np(::pthread_self(), "settings-write");
    std::unique_lock lock(m_writerMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_requested != m_attempted || m_stopping; });
        if (m_requested == m_attempted)
            return;
        lock.unlock();
        writeOnce();
        lock.lock();
    }
}

void SettingsContainer::writeOnce()
{
    std::uint64_t covers = 0;
    {
        std::lock_guard lock(m_writerMutex);
        covers = m_requested;
    }
    std::lock_guard fileLock(m_fileMutex);
    Changes changes;
    {
        std::unique_lock memory(m_memoryMutex);
        changes = std::exchange(m_pending, Changes());
    }
    bool written = true;
    if (!changes.empty()) {
        std::optional<Values> contents;
        written = writeChanges(changes, contents);
        std::unique_lock memory(m_memoryMutex);
        if (!written) {
            // Kept for the next write, under what came meanwhile.
            changes.addLater(m_pending);
            m_pending = std::move(changes);
        } else if (contents) {
            // The file as it is now, with what came meanwhile on top: keys another process
            // added are read here.
            m_pending.applyTo(*contents);
            m_values = std::move(*contents);
        }
    }
    std::lock_guard lock(m_writerMutex);
    m_attempted = std::max(m_attempted, covers);
    m_lastFailed = !written;
    m_attemptEnded.notify_all();
}

bool SettingsContainer::writeChanges(const Changes& changes, std::optional<Values>& contents)
{
    // Before Qt opens it: opening may already write what an earlier failed write left in Qt's
    // cache of the file, and Qt replaces the file through a temporary one that takes the mode
    // of the file there.
    createPrivateFile(m_path);
    QSettings settings = opened(m_path);
    bool changed = changes.cleared;
    if (changes.cleared)
        settings.clear();
    for (const auto& [key, value] : changes.entries) {
        if (!value) {
            if (holds(settings, key)) {
                settings.remove(key);
                changed = true;
            }
            continue;
        }
        // The value the file already holds leaves it as it is: a rewrite costs a sync of the file.
        if (readsBackAs(settings.value(key), *value))
            continue;
        settings.setValue(key, *value);
        changed = true;
    }
    // Unchanged against Qt's cache of the file, which may hold what an earlier failed write left:
    // only a file that opening did not fail to write is as it should be.
    if (!changed && settings.status() == QSettings::NoError)
        return true;
    settings.sync();
    QFile::setPermissions(m_path, kOwnerOnly);
    if (settings.status() != QSettings::NoError) {
        diagnosticLog(
            QStringLiteral("Settings: %1 was not saved: %2; the changes stay in memory and go with the next write")
                .arg(m_path, failureText(settings.status())));
        return false;
    }
    contents = contentsOf(settings);
    return true;
}

} // namespace Corvane::Platform
