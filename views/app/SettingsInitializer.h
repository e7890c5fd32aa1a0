#pragma once

namespace Corvane::Views {

// The first start's defaults: the application settings that hold no value yet, the recording
// and podcast folders, and the empty download history. A value already stored is never
// changed, so the user's choices survive every start.
class SettingsInitializer {
public:
    SettingsInitializer() = delete;

    // Writes the defaults of the settings table, then restores a missing recording or podcast
    // folder to its default place. Failures of the settings container are not caught.
    static void InitializeDefaultSettings();
    // Makes the "Settings" folder and its empty "EpisodeDownloadingHistory.txt" in the app's
    // data folder; an existing history stays as it is. Never fails: what is missing now is made
    // at the next start or by the downloads.
    static void InitializeDefaultFiles();

private:
    static void InitializeDefaultApplicationSettings();
    static bool CreateFilesForSettings();
};

} // namespace Corvane::Views
