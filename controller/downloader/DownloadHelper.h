#pragma once

#include <QString>

namespace Corvane::Controller::Downloader {

// The uid form under which a download is listed next to the plain episode uid.
class DownloadHelper {
public:
    DownloadHelper() = delete;
    static QString GetDownloadingUidFromCleanUid(const QString& cleanUid);
    // Without "downloader_" the text comes back unchanged.
    static QString GetCleanUidFromDownloadingUid(const QString& downloadingUid);
};

} // namespace Corvane::Controller::Downloader
