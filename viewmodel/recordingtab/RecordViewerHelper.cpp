/*
 * Asks the folder worker for a folder path by kind of content and recording type, and turns its
 * standard exceptions into a null text.
 */
#include "viewmodel/recordingtab/RecordViewerHelper.h"

#include "common/files/FolderWorker.h"

#include <exception>

namespace Corvane::ViewModel::RecordingTab {

QString RecordViewerHelper::GetRecordingFolders(const QString& recordingType)
{
    try {
        return Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), recordingType);
    } catch (const std::exception&) {
        // A null text is also empty, so a refresh that tests isEmpty() passes over this folder.
        return QString();
    }
}

QString RecordViewerHelper::GetDownloadingFolders(const QString& recordingType)
{
    try {
        return Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"), recordingType);
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace Corvane::ViewModel::RecordingTab
