/*
 * Checks the scheme of each address passed to it and swaps network ones for a dead resource
 * address, leaving others unchanged.
 */
#include "views/images/NetworkRefusingInterceptor.h"

#include "platform/core/DiagnosticLog.h"

namespace Corvane::Views {

QUrl NetworkRefusingInterceptor::intercept(const QUrl& path, DataType)
{
    const QString scheme = path.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"ftp")
        return path;
    // User info and query are left out of the log, as they can carry credentials.
    Platform::diagnosticLog(QStringLiteral("Markup network address refused"), path.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    return QUrl(QStringLiteral("qrc:/refused-network-address"));
}

NetworkRefusingInterceptor& NetworkRefusingInterceptor::instance()
{
    static NetworkRefusingInterceptor interceptor;
    return interceptor;
}

} // namespace Corvane::Views
