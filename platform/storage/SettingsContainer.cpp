#include "platform/storage/SettingsContainer.h"

#include "platform/storage/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace Corvane::Platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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

} // namespace

SettingsContainer& SettingsContainer::local()
{
    static SettingsContainer container(AppFolders::configFolder() + QStringLiteral("/LocalSettings.ini"));
    return container;
}

SettingsContainer::SettingsContainer(const QString& filePath) : m_path(filePath)
{
    createPrivateFile(m_path);
    std::lock_guard lock(m_fileMutex);
    reloadLocked();
}

SettingsContainer::~SettingsContainer() = default;

QString SettingsContainer::filePath() const { return m_path; }

bool SettingsContainer::contains(const QString& key) const
{
    std::shared_lock lock(m_snapshotMutex);
    return m_snapshot.values.contains(normalizedKey(key));
}

QStringList SettingsContainer::keys() const
{
    std::shared_lock lock(m_snapshotMutex);
    return m_snapshot.keys;
}

QVariant SettingsContainer::value(const QString& key) const
{
    std::shared_lock lock(m_snapshotMutex);
    return m_snapshot.values.value(normalizedKey(key));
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
    std::lock_guard lock(m_fileMutex);
    {
        QSettings settings = opened(m_path);
        bool changed = false;
        for (const auto& [key, value] : entries) {
            if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
                if (settings.contains(key) || contains(key)) {
                    settings.remove(key);
                    changed = true;
                }
                continue;
            }
            // The value the file and this process already hold leaves both as they are: a
            // rewrite costs a sync of the file and a second parse of it.
            if (readsBackAs(settings.value(key), value) && readsBackAs(this->value(key), value))
                continue;
            settings.setValue(key, value);
            changed = true;
        }
        if (!changed)
            return;
        persistLocked(settings);
    }
    reloadLocked();
}

void SettingsContainer::setText(const QString& key, const QString& value)
{
    setValue(key, value.isNull() ? QVariant() : QVariant(value));
}

void SettingsContainer::remove(const QString& key) { setValues({{key, QVariant()}}); }

QVariant SettingsContainer::take(const QString& key)
{
    std::lock_guard lock(m_fileMutex);
    const QVariant stored = value(key);
    if (stored.isValid()) {
        {
            QSettings settings = opened(m_path);
            settings.remove(key);
            persistLocked(settings);
        }
        reloadLocked();
    }
    return stored;
}

void SettingsContainer::clear()
{
    std::lock_guard lock(m_fileMutex);
    {
        QSettings settings = opened(m_path);
        settings.clear();
        persistLocked(settings);
    }
    reloadLocked();
}

void SettingsContainer::persistLocked(QSettings& settings)
{
    createPrivateFile(m_path);
    settings.sync();
    QFile::setPermissions(m_path, kOwnerOnly);
}

void SettingsContainer::reloadLocked()
{
    // Read back rather than kept as written, so that a value reads the same in this run
    // as in the next one (the file gives texts where a bool or a number went in).
    Snapshot fresh;
    {
        const QSettings settings = opened(m_path);
        fresh.keys = settings.allKeys();
        fresh.values.reserve(fresh.keys.size());
        for (const QString& key : std::as_const(fresh.keys))
            fresh.values.insert(key, settings.value(key));
    }
    std::unique_lock lock(m_snapshotMutex);
    std::swap(m_snapshot, fresh);
}

} // namespace Corvane::Platform
