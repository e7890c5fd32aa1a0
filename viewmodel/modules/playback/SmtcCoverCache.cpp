#include "viewmodel/modules/playback/SmtcCoverCache.h"

#include "common/images/ImageHelper.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/package/PackageFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace Corvane::ViewModel::Modules::Playback {

namespace {

const QString DefaultCoverFileName = QStringLiteral("Square150x150Logo.scale-100.png");

// The copy's name: the address's hash, with the address's extension when it is a plain one.
QString copyNameFor(const QString& coverUrl)
{
    // The extension comes from a foreign address, so it joins the file name only as a dot with one
    // to five ASCII letters or digits: ".jpg" is kept, ".jpg~1" is dropped and the bare hash
    // remains.
    static const QRegularExpression plainExtension(QStringLiteral("^\\.[A-Za-z0-9]{1,5}$"));
    const QString extension = Common::ImageHelper::GetUrlExtension(QUrl(coverUrl).path());
    // The whole address is hashed, query included, so addresses that differ just in their query
    // get separate copies.
    const QByteArray hash = QCryptographicHash::hash(coverUrl.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash) + (plainExtension.match(extension).hasMatch() ? extension : QString());
}

QString existingLocalFile(const QString& coverUrl)
{
    const QUrl url(coverUrl);
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (QDir::isAbsolutePath(coverUrl) && url.scheme().isEmpty())
        path = coverUrl;
    // A missing file and a directory both give an empty path.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

SmtcCoverCache::SmtcCoverCache(QString folder, Platform::HttpClient httpClient)
    : m_folder(std::move(folder)), m_httpClient(std::move(httpClient))
{
}

SmtcCoverCache::SmtcCoverCache()
    : SmtcCoverCache(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                         .filePath(QStringLiteral("MediaControlsCovers")),
                     Platform::HttpClient())
{
}

QString SmtcCoverCache::DefaultCoverUrl()
{
    const QString path = QDir(m_folder).filePath(DefaultCoverFileName);
    if (!QFileInfo(path).isFile()) {
        const auto bytes = Platform::PackageFiles::read(DefaultCoverPackageUri);
        // QSaveFile puts the file in place at commit(), so a failed write leaves no partial file
        // that the check above would later accept. The folder must exist before open().
        QSaveFile file(path);
        if (!bytes || !QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()
            || !file.commit()) {
            Platform::diagnosticLog(QStringLiteral("SmtcCoverCache: the default cover could not be written to ") + path);
            return QString();
        }
    }
    return QUrl::fromLocalFile(path).toString();
}

QCoro::Task<QString> SmtcCoverCache::ShareableCoverUrl(QString coverUrl, bool allowLocalFile)
{
    if (allowLocalFile) {
        const QString local = existingLocalFile(coverUrl);
        if (!local.isEmpty())
            co_return QUrl::fromLocalFile(local).toString();
    }
    const QString scheme = QUrl(coverUrl).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        co_return DefaultCoverUrl();

    const QString name = copyNameFor(coverUrl);
    // Has to be where the helper saves, since the fetch reports just success and the address
    // returned is built from this path.
    const QString path = QDir(QDir(m_folder).filePath(Common::ImageHelper::FolderName)).filePath(name);
    if (!QFileInfo(path).isFile()) {
        const bool saved = co_await Common::ImageHelper::SaveUrlImageToLocalFolder(m_folder, name, coverUrl, m_httpClient);
        if (!saved)
            co_return DefaultCoverUrl();
    }
    co_return QUrl::fromLocalFile(path).toString();
}

} // namespace Corvane::ViewModel::Modules::Playback
