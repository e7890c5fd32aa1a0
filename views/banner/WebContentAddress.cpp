/*
 * Checks an address once, when it is set, and keeps the result in m_url, which the shown flag, the
 * host and openInBrowser() all read.
 */
#include "views/banner/WebContentAddress.h"

#include <QDesktopServices>

namespace Corvane::Views {

WebContentAddress::WebContentAddress(QObject* parent) : QObject(parent) {}

void WebContentAddress::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_url = shownAddress(source);
    Q_EMIT sourceChanged();
}

bool WebContentAddress::openInBrowser() const { return isShown() && QDesktopServices::openUrl(m_url); }

QUrl WebContentAddress::shownAddress(const QString& source)
{
    // Strict mode makes malformed text invalid where the default mode would try to repair it.
    const QUrl url(source.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QUrl();
    return url;
}

} // namespace Corvane::Views
