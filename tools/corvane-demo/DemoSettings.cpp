/*
 * Checks the user's settings for a configured server and copies them into a temporary folder that
 * lives as long as the object.
 */
#include "DemoSettings.h"

#include "platform/storage/AppFolders.h"
#include "platform/storage/SettingsContainer.h"

#include <QFile>
#include <QSettings>

namespace {

const QStringList kCopied = {QStringLiteral("LocalSettings.ini"), QStringLiteral("FolderAccess.ini")};

QString userFile(const QString& name) { return Corvane::Platform::AppFolders::configFolder() + u'/' + name; }

} // namespace

bool DemoSettings::userConfiguredServer()
{
    // Read with QSettings, which leaves a missing file missing.
    const QSettings settings(userFile(QStringLiteral("LocalSettings.ini")), QSettings::IniFormat);
    // A value of blanks alone counts as not set.
    return !settings.value(QStringLiteral("OverrideDiscoveryServer")).toString().trimmed().isEmpty()
        || !settings.value(QStringLiteral("OverrideCorvaneServer")).toString().trimmed().isEmpty();
}

DemoSettings::~DemoSettings()
{
    // The body runs before m_folder is destroyed, so the flush still finds the folder.
    if (m_prepared)
        Corvane::Platform::SettingsContainer::local().flush();
}

bool DemoSettings::prepare()
{
    if (!m_folder.isValid())
        return false;
    // Must run before the storage roots point at the copy, because userFile() asks for the current
    // configuration folder. A file the user does not have is skipped, not an error.
    for (const QString& name : kCopied) {
        if (QFile::exists(userFile(name)) && !QFile::copy(userFile(name), m_folder.filePath(name)))
            return false;
    }
    m_prepared = true;
    return true;
}
