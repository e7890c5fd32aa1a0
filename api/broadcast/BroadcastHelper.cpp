/*
 * Completes icon addresses with the server's host, for a single logo or for the logos of a
 * breadcrumb list. ParseBreadcrumbData sends each logo that is set through SetIconSource.
 */
#include "api/broadcast/BroadcastHelper.h"

namespace Corvane::Api::Broadcast {

QString BroadcastHelper::SetIconSource(const QString& corvaneServer, const QString& logo)
{
    if (logo.isEmpty() || logo.contains(QLatin1String("http://")) || logo.contains(QLatin1String("https://")))
        return logo;
    // A relative path, with or without leading slashes, never gives "//" after the host.
    qsizetype start = 0;
    while (start < logo.size() && logo[start] == u'/')
        ++start;
    return QStringLiteral("https://") + corvaneServer + u'/' + logo.mid(start);
}

std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>> BroadcastHelper::ParseBreadcrumbData(
    const QString& corvaneServer,
    const std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>>& inputBreadcrumb)
{
    if (!inputBreadcrumb)
        return std::nullopt;
    QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>> breadcrumbs;
    breadcrumbs.reserve(inputBreadcrumb->size());
    for (const auto& breadcrumb : *inputBreadcrumb) {
        // The logo is changed in the shared record, so the input list shows it too. Null entries
        // are kept, which preserves count and order.
        if (breadcrumb && !breadcrumb->logo.isNull())
            breadcrumb->logo = SetIconSource(corvaneServer, breadcrumb->logo);
        breadcrumbs.append(breadcrumb);
    }
    return breadcrumbs;
}

} // namespace Corvane::Api::Broadcast
