/*
 * Marks a uid as a download by putting "downloader_" in front and takes the mark off again; the
 * way back removes every occurrence, wherever it stands in the text.
 */
#include "controller/downloader/DownloadHelper.h"

namespace Corvane::Controller::Downloader {

QString DownloadHelper::GetDownloadingUidFromCleanUid(const QString& cleanUid)
{
    return QStringLiteral("downloader_") + cleanUid;
}

QString DownloadHelper::GetCleanUidFromDownloadingUid(const QString& downloadingUid)
{
    if (!downloadingUid.contains(QStringLiteral("downloader_")))
        return downloadingUid;
    return QString(downloadingUid).remove(QStringLiteral("downloader_"));
}

} // namespace Corvane::Controller::Downloader
