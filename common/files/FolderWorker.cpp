/*
 * Keeps three user locations (tracks, continuous recordings, podcasts) in the settings, each as a
 * path and an access token, and picks the folder for a kind of content. One constant Location per
 * folder bundles its accessors with its default, so store, reset, check and open serve all three.
 * Folders are opened by token, not by path; a token that no longer yields a folder leads to reset,
 * which makes the default folder and stores it. The log and history folders have no settings and
 * are made in the music library on request.
 */
#include "common/files/FolderWorker.h"

#include "common/CommonConstants.h"
#include "common/files/TemporaryRecording.h"
#include "common/settings/ApplicationSettings.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/FutureAccessList.h"
#include "platform/storage/StorageError.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <mutex>

namespace Corvane::Common {

using Platform::AppFolders;
using Platform::Files;
using Platform::FutureAccessList;

namespace {

// One user location: its two settings and its default folder.
struct Location {
    // Tested here only for being empty; the folder itself is reached through the token.
    QString (*path)();
    void (*setPath)(const QString&);
    QString (*token)();
    void (*setToken)(const QString&);
    QString (*library)();
    QLatin1String defaultName;
};

// The rows hold function pointers, not values, so each use reads the settings as they are at that
// moment.
const Location kTracks{&ApplicationSettings::LocationRecordedTracks,
                       &ApplicationSettings::SetLocationRecordedTracks,
                       &ApplicationSettings::LocationRecordedTracksToken,
                       &ApplicationSettings::SetLocationRecordedTracksToken,
                       &AppFolders::musicLibrary,
                       FolderWorker::RADIO_INDIVIDUAL_FOLDER};
const Location kContinuous{&ApplicationSettings::LocationContinuousRecordings,
                           &ApplicationSettings::SetLocationContinuousRecordings,
                           &ApplicationSettings::LocationContinuousRecordingsToken,
                           &ApplicationSettings::SetLocationContinuousRecordingsToken,
                           &AppFolders::musicLibrary,
                           FolderWorker::RADIO_CONTINUAL_FOLDER};
// Unlike the two radio locations, podcasts default to the videos library.
const Location kPodcasts{&ApplicationSettings::LocationPodcasts,
                         &ApplicationSettings::SetLocationPodcasts,
                         &ApplicationSettings::LocationPodcastsToken,
                         &ApplicationSettings::SetLocationPodcastsToken,
                         &AppFolders::videosLibrary,
                         FolderWorker::PODCAST_INDIVIDUAL_FOLDER};

// One step for every store, so that overlapping ones cannot both replace the same
// old token and leave one new token behind that nothing refers to.
std::mutex g_storeMutex;

void store(const Location& location, const QString& folder)
{
    std::lock_guard lock(g_storeMutex);
    const QString superseded = location.token();
    // The new token comes before any change to the settings: if add throws, the old path and token
    // stay in force.
    const QString token = FutureAccessList::instance().add(folder);
    location.setPath(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    location.setToken(token);
    // The old token goes last, when the settings no longer refer to it. If add returned the token
    // already in use, removing it would drop the folder just stored; on a first store there is
    // none to remove.
    if (!superseded.isEmpty() && superseded != token)
        FutureAccessList::instance().remove(superseded);
}

bool reset(const Location& location)
{
    try {
        store(location, Files::createFolder(location.library(), location.defaultName, Files::Collision::OpenIfExists));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool check(const Location& location)
{
    try {
        // Without a stored path the token is not tried. With one, the token decides: if the path
        // is set but the token yields no folder, reset replaces both settings.
        if (location.path().isEmpty())
            return reset(location);
        if (FutureAccessList::instance().folder(location.token()))
            return true;
        return reset(location);
    } catch (const std::exception&) {
        return false;
    }
}

// The folder of the location; when it cannot be opened, the default is made and
// opened instead. Null when that fails too.
QString open(const Location& location)
{
    try {
        if (const auto folder = FutureAccessList::instance().folder(location.token()))
            return *folder;
        // The result of reset can be ignored because the lookup below decides. It must read the
        // token again, since a successful reset has stored a new one.
        reset(location);
        return FutureAccessList::instance().folder(location.token()).value_or(QString());
    } catch (const std::exception&) {
        return QString();
    }
}

// For folders without settings: nothing is remembered, so each call goes through createFolder
// again.
QString libraryFolder(QString (*library)(), QLatin1String name)
{
    try {
        return Files::createFolder(library(), name, Files::Collision::OpenIfExists);
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

void FolderWorker::SetTrackFolder(const QString& folder) { store(kTracks, folder); }
void FolderWorker::SetContinuousFolder(const QString& folder) { store(kContinuous, folder); }
void FolderWorker::SetPodcastFolder(const QString& folder) { store(kPodcasts, folder); }

bool FolderWorker::ResetTrackFolder() { return reset(kTracks); }
bool FolderWorker::ResetContinuousFolder() { return reset(kContinuous); }
bool FolderWorker::ResetPodcastFolder() { return reset(kPodcasts); }

// The chain stops at the first failure: if the track folder cannot be reset, the other two keep
// their settings.
bool FolderWorker::ResetFolders() { return ResetTrackFolder() && ResetContinuousFolder() && ResetPodcastFolder(); }

bool FolderWorker::CheckForCutFolderExisting() { return check(kTracks); }
bool FolderWorker::CheckForContinueFolderExisting() { return check(kContinuous); }
bool FolderWorker::CheckForPodcastFolderExisting() { return check(kPodcasts); }

void FolderWorker::CheckForFolderExisting()
{
    // Each check runs whatever the one before it returned, so one unreachable location does not
    // keep the others from being repaired.
    CheckForCutFolderExisting();
    CheckForContinueFolderExisting();
    CheckForPodcastFolderExisting();
}

// Although const, this can create a default folder and change the settings, through open. Both
// texts must match exactly, including case; any other pair gives null.
QString FolderWorker::GetFolderForRecording(const QString& contentType, const QString& formatType) const
{
    if (contentType != u"radio")
        return QString();
    if (formatType == u"individual")
        return open(kTracks);
    if (formatType == u"continual")
        return open(kContinuous);
    if (formatType == u"history")
        return libraryFolder(&AppFolders::musicLibrary, AUDIO_HISTORY_FOLDER);
    return QString();
}

QString FolderWorker::GetFolderForPodcastDownloading(const QString& contentType, const QString& formatType) const
{
    if (contentType != u"podcast" || formatType != u"individual")
        return QString();
    return open(kPodcasts);
}

QString FolderWorker::GetFolderForLogging() const { return libraryFolder(&AppFolders::musicLibrary, LOG_FOLDER); }

QString FolderWorker::GetEpisodeHistoryFile() const
{
    try {
        const QString file = AppFolders::localFolder() + QStringLiteral("/Settings/EpisodeDownloadingHistory.txt");
        // Nothing is created here: the result is null until the file exists, and also when a
        // folder has that name.
        return QFileInfo(file).isFile() ? file : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

bool FolderWorker::CleanTemporaryFiles() const
{
    // Both lookups finish before the first pass of the loop, so both locations may be reset to
    // their defaults even if cleaning the first one fails.
    for (const QString& folder : {GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual")),
                                  GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"))}) {
        if (folder.isNull() || !TemporaryRecording::cleanFolder(folder))
            return false;
    }
    return true;
}

} // namespace Corvane::Common
