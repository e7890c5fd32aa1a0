/*
 * Splits a tapped link into the query text and the path that a page request is made of.
 */
#include "viewmodel/BrowseLinkResolver.h"

#include <QStringList>
#include <QUrl>

namespace Corvane::ViewModel {

QString BrowseLinkResolver::QueryPart(const QString& link)
{
    if (!link.contains(QLatin1String("?query")))
        return QStringLiteral("");
    const QStringList pieces = link.split(QStringLiteral("?query="), Qt::SkipEmptyParts);
    return QStringLiteral("?query=") + (pieces.isEmpty() ? QString() : pieces.last());
}

QString BrowseLinkResolver::ResolvedPath(const QString& link, const QString& basePath)
{
    // Only the path of the result is used; the host is a placeholder.
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(QStringLiteral("browse.invalid"));
    base.setPath(basePath, QUrl::TolerantMode);
    // By the rules for relative references, base path "/a/b" and link "c" give "/a/c", while
    // "/a/b/" gives "/a/b/c". A link that starts with a slash replaces the whole base path.
    return base.resolved(QUrl(link, QUrl::TolerantMode)).path(QUrl::FullyEncoded);
}

} // namespace Corvane::ViewModel
