/*
 * Translates package addresses into Qt resource paths and reads the bytes behind them. One parser
 * serves path, URL, existence check and read, so they accept the same addresses. Its null text for
 * a refused address comes out as a null path, an empty URL, false or nullopt.
 */
#include "platform/package/PackageFiles.h"

#include <QDir>
#include <QFile>

namespace Corvane::Platform {

namespace {

const QString kScheme = QStringLiteral("ms-appx:///");

QString relativePart(const QString& packageUri)
{
    if (!packageUri.startsWith(kScheme))
        return QString();
    const QString relative = packageUri.mid(kScheme.size());
    // Cleaning comes before the check so that inner steps are resolved first: "a/../b.json"
    // becomes "b.json" and passes, while "a/../../b.json" becomes "../b.json" and is refused.
    const QString clean = QDir::cleanPath(relative);
    if (relative.isEmpty() || clean.startsWith(QStringLiteral("..")) || clean.startsWith(u'/'))
        return QString();
    return clean;
}

} // namespace

QString PackageFiles::resourcePath(const QString& packageUri)
{
    const QString relative = relativePart(packageUri);
    return relative.isNull() ? QString() : QStringLiteral(":/") + relative;
}

QUrl PackageFiles::resourceUrl(const QString& packageUri)
{
    const QString relative = relativePart(packageUri);
    return relative.isNull() ? QUrl() : QUrl(QStringLiteral("qrc:/") + relative);
}

bool PackageFiles::exists(const QString& packageUri)
{
    const QString path = resourcePath(packageUri);
    return !path.isNull() && QFile::exists(path);
}

std::optional<QByteArray> PackageFiles::read(const QString& packageUri)
{
    const QString path = resourcePath(packageUri);
    if (path.isNull())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace Corvane::Platform
