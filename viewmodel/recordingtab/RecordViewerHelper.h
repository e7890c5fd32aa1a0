#pragma once

#include <QString>

namespace Corvane::ViewModel::RecordingTab {

// The folders the recordings page lists, looked up anew on every call, so a folder changed in
// the settings counts from the next refresh on. A folder is its absolute path; a null text
// stands for "no folder". Local look-ups, made on the calling thread.
class RecordViewerHelper {
public:
    RecordViewerHelper() = delete;

    // "individual" (cut songs) or "continual" (continuous recordings); any failure and any
    // other kind give none.
    static QString GetRecordingFolders(const QString& recordingType);
    // The podcast downloads for "individual"; any failure and any other kind give none.
    static QString GetDownloadingFolders(const QString& recordingType);
};

} // namespace Corvane::ViewModel::RecordingTab
