#pragma once

#include <QLatin1String>
#include <QString>

namespace Corvane::Common {

// Where recordings, downloads, the log and the history live. A folder is its
// absolute path; a null text stands for "no folder".
class FolderWorker {
public:
    static constexpr QLatin1String RADIO_INDIVIDUAL_FOLDER{"Corvane Recorded Music"};
    static constexpr QLatin1String RADIO_CONTINUAL_FOLDER{"Corvane Recorded Streams"};
    static constexpr QLatin1String PODCAST_INDIVIDUAL_FOLDER{"Corvane Podcasts"};
    static constexpr QLatin1String LOG_FOLDER{"Corvane Logs"};
    static constexpr QLatin1String AUDIO_HISTORY_FOLDER{"Corvane History"};

    FolderWorker() = default;

    // Remember a folder the user picked; the token it replaces is forgotten.
    // Errors (a path that is no folder) throw StorageError.
    static void SetTrackFolder(const QString& folder);
    static void SetContinuousFolder(const QString& folder);
    static void SetPodcastFolder(const QString& folder);
    // Back to the default folder; false when it cannot be made or stored.
    static bool ResetTrackFolder();
    static bool ResetContinuousFolder();
    static bool ResetPodcastFolder();
    static bool ResetFolders();
    // At start: every location afterwards holds a reachable folder or its default.
    static void CheckForFolderExisting();

    QString GetFolderForRecording(const QString& contentType, const QString& formatType) const;
    QString GetFolderForPodcastDownloading(const QString& contentType, const QString& formatType) const;
    QString GetFolderForLogging() const;
    QString GetEpisodeHistoryFile() const;
    // Removes the ring files left by an earlier run and gives continuous recordings
    // that were still being written their final names. False when a folder or a
    // file could not be handled; what was done until then stays done.
    bool CleanTemporaryFiles() const;

private:
    static bool CheckForCutFolderExisting();
    static bool CheckForContinueFolderExisting();
    static bool CheckForPodcastFolderExisting();
};

} // namespace Corvane::Common
