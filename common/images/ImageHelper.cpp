/*
 * Downloads an image and saves it under a fixed subfolder of a local folder, with its name escaped
 * to form a single path component. The shorter overloads fill in a default client and the app's
 * local folder, then pass on to the full one, which checks its input, awaits the reply and hands
 * the write to the pool. The extension lookup stands apart and works on text alone.
 */
#include "common/images/ImageHelper.h"

#include "platform/async/RunOnPool.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppFolders.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace Corvane::Common {

namespace {

constexpr qsizetype MaxFileNameBytes = 255;

bool writeReplacing(const QString& folderPath, const QString& fileName, const QByteArray& bytes)
{
    if (!QDir().mkpath(folderPath))
        return false;
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failed
    // write keeps an image saved earlier.
    QSaveFile file(QDir(folderPath).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

// The parameters are taken by value because the coroutine may resume after the caller's own
// strings are gone.
QCoro::Task<bool> ImageHelper::SaveUrlImageToLocalFolder(QString localFolder, QString imageName, QString imageUrl,
                                                         Platform::HttpClient httpClient)
{
    const QString fileName = LocalFileName(imageName);
    const QUrl url(imageUrl);
    if (fileName.isEmpty() || localFolder.isEmpty() || !url.isValid() || url.isRelative())
        co_return false;

    Platform::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = MaxImageBytes;
    const Platform::HttpReply reply = co_await httpClient.sendAsync(std::move(request));
    if (!reply.isSuccess())
        co_return false;

    const QString folderPath = QDir(localFolder).filePath(FolderName);
    // The job carries its own path, name and bytes, so it does not refer to this coroutine's
    // locals.
    auto job = [folderPath, fileName, body = reply.body] { return writeReplacing(folderPath, fileName, body); };
    co_return co_await Platform::runOnPool(job);
}

QCoro::Task<bool> ImageHelper::SaveUrlImageToLocalFolder(QString localFolder, QString imageName, QString imageUrl)
{
    return SaveUrlImageToLocalFolder(std::move(localFolder), std::move(imageName), std::move(imageUrl),
                                     Platform::HttpClient());
}

QCoro::Task<bool> ImageHelper::SaveUrlImageToLocalFolder(QString imageName, QString imageUrl)
{
    return SaveUrlImageToLocalFolder(Platform::AppFolders::localFolder(), std::move(imageName), std::move(imageUrl));
}

QString ImageHelper::LocalFileName(const QString& imageName)
{
    QString name;
    // These two would name the folder itself or its parent; ".." becomes "%2E%2E".
    if (imageName == u"." || imageName == u"..") {
        name = QString(imageName).replace(u'.', QLatin1String("%2E"));
    } else {
        name.reserve(imageName.size());
        for (const QChar c : imageName) {
            // Escaping "%" too keeps different names apart: "a/b" becomes "a%2Fb", while a literal
            // "a%2Fb" becomes "a%252Fb".
            if (c == u'/')
                name += QLatin1String("%2F");
            else if (c == u'%')
                name += QLatin1String("%25");
            else if (c.isNull())
                name += QLatin1String("%00");
            else
                name += c;
        }
    }
    // The limit applies after escaping and counts UTF-8 bytes: 128 two-byte letters make 256 and
    // are refused.
    if (name.isEmpty() || name.toUtf8().size() > MaxFileNameBytes)
        return QString();
    return name;
}

QString ImageHelper::GetUrlExtension(const QString& url)
{
    if (url.isNull())
        return QString();
    for (const QChar c : url) {
        if (c.unicode() < 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return QStringLiteral("");
    }
    // Searches backwards and stops at a separator, so "a/b.png" gives ".png", while "a.b/c" and
    // "name." give the empty text.
    for (qsizetype i = url.size() - 1; i >= 0; --i) {
        const QChar c = url[i];
        if (c == u'.')
            return i == url.size() - 1 ? QStringLiteral("") : url.mid(i);
        if (c == u'/' || c == u'\\' || c == u':')
            break;
    }
    return QStringLiteral("");
}

} // namespace Corvane::Common
