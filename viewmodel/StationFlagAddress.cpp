/*
 * Puts the first discovered server in front of a flag's path, or returns the flag unchanged.
 */
#include "viewmodel/StationFlagAddress.h"

#include <QUrl>

namespace Corvane::ViewModel {

QString StationFlagAddress::Absolute(const QString& flag, const Types::Session::DiscoveredServersModel* servers)
{
    // A flag starting with "//" has no scheme but already names its host.
    if (flag.isEmpty() || !QUrl(flag).scheme().isEmpty() || flag.startsWith(QLatin1String("//")))
        return flag;
    if (!servers || !servers->server || servers->server->isEmpty() || servers->server->first().isEmpty())
        return flag;
    // "/f/a.png" and "f/a.png" both become "f/a.png" here.
    const QString path = flag.startsWith(QLatin1Char('/')) ? flag.mid(1) : flag;
    return QStringLiteral("https://") + servers->server->first() + QLatin1Char('/') + path;
}

} // namespace Corvane::ViewModel
