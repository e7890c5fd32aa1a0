/*
 * Fills in settings that have no usable value and makes the file that holds the download history.
 * The settings part compares a fixed table with the stored texts, writes what is missing in one
 * call, and then has the folders checked. The file part is independent of it and turns exceptions
 * into a false result, which its public caller drops.
 */
#include "views/app/SettingsInitializer.h"

#include "common/files/FolderWorker.h"
#include "common/settings/SettingsAccess.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

#include <array>
#include <exception>

namespace Corvane::Views {

namespace {

// One row of the defaults table. Values are kept as text and are stored as strings, numbers and
// flags included.
struct DefaultSetting {
    QLatin1String key;
    QLatin1String value;
    // Written only when the key is missing; otherwise also over an empty value.
    bool onlyWhenMissing;
};

constexpr std::array kDefaults{
    DefaultSetting{QLatin1String("VolumeValue"), QLatin1String("100"), false},
    DefaultSetting{QLatin1String("LayoutStyle"), QLatin1String("SpacedTiles"), false},
    DefaultSetting{QLatin1String("PodcastMediaType"), QLatin1String("all"), false},
    DefaultSetting{QLatin1String("PodcastPrimaryLanguage"), QLatin1String("en"), false},
    DefaultSetting{QLatin1String("PodcastSecondaryLanguage"), QLatin1String(""), true},
    DefaultSetting{QLatin1String("IsPodcastSecondaryLanguageInUse"), QLatin1String("0"), false},
    DefaultSetting{QLatin1String("MinimumLengthOfRecordedSong"), QLatin1String("35"), false},
    DefaultSetting{QLatin1String("UseMinimumLengthOfRecordedSong"), QLatin1String("1"), false},
};

} // namespace

void SettingsInitializer::InitializeDefaultSettings() { InitializeDefaultApplicationSettings(); }

void SettingsInitializer::InitializeDefaultApplicationSettings()
{
    auto& settings = Common::SettingsAccess::container();
    // One write for all of them: the first start would otherwise sync the file once per default.
    QList<std::pair<QString, QVariant>> missing;
    for (const DefaultSetting& row : kDefaults) {
        const QString key(row.key);
        const QString stored = settings.text(key);
        // A null text counts as a missing key, an empty one as a key without a value. A stored
        // volume of "40" stays, while an empty one becomes "100"; a row with onlyWhenMissing keeps
        // its stored empty text.
        if (stored.isNull() || (!row.onlyWhenMissing && stored.isEmpty()))
            missing.append({key, QString(row.value)});
    }
    if (!missing.isEmpty())
        settings.setValues(missing);
    Common::FolderWorker::CheckForFolderExisting();
}

void SettingsInitializer::InitializeDefaultFiles() { CreateFilesForSettings(); }

bool SettingsInitializer::CreateFilesForSettings()
{
    // The folder comes first because the file is created inside the path it returns. OpenIfExists
    // makes a repeated start reuse both.
    try {
        using Platform::Files;
        const QString folder = Files::createFolder(Platform::AppFolders::localFolder(), QStringLiteral("Settings"),
                                                   Files::Collision::OpenIfExists);
        return !Files::createFile(folder, QStringLiteral("EpisodeDownloadingHistory.txt"),
                                  Files::Collision::OpenIfExists)
                    .isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Corvane::Views
