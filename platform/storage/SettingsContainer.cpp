#include "platform/storage/SettingsContainer.h"

#include "platform/storage/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

SettingsContainer& SettingsContainer::local()
{
    static SettingsContainer container(AppFolders::configFolder() + QStringLiteral("/LocalSettings.ini"));
    return container;
}

SettingsContainer::SettingsContainer(const QString& filePath)
    : m_path(filePath)
{
    createPrivateFile(m_path);
    m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

SettingsContainer::~SettingsContainer() = default;

QString SettingsContainer::filePath() const { return m_path; }

bool SettingsContainer::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key);
}

QStringList SettingsContainer::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->allKeys();
}

QVariant SettingsContainer::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->value(key);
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

void SettingsContainer::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        remove(key);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_settings->setValue(key, value);
    persistLocked();
}

void SettingsContainer::setText(const QString& key, const QString& value)
{
    setValue(key, value.isNull() ? QVariant() : QVariant(value));
}

void SettingsContainer::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->remove(key);
    persistLocked();
}

QVariant SettingsContainer::take(const QString& key)
{
    std::lock_guard lock(m_mutex);
    const QVariant stored = m_settings->value(key);
    if (stored.isValid()) {
        m_settings->remove(key);
        persistLocked();
    }
    return stored;
}

void SettingsContainer::clear()
{
    std::lock_guard lock(m_mutex);
    m_settings->clear();
    persistLocked();
}

void SettingsContainer::persistLocked()
{
    createPrivateFile(m_path);
    m_settings->sync();
    QFile::setPermissions(m_path, kOwnerOnly);
}

} // namespace Corvane::Platform
