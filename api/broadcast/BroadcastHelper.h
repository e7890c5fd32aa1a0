#pragma once

#include "types/Base/BroadcastBreadcrumb.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Api::Broadcast {

// Icon addresses and list positions of browse items.
class BroadcastHelper {
public:
    BroadcastHelper() = delete;

    // A null or empty logo and one that holds "http://" or "https://" stay as they are;
    // any other becomes "https://" + server + "/" + the logo without its leading "/"s.
    static QString SetIconSource(const QString& corvaneServer, const QString& logo);
    // The same breadcrumbs, each logo through SetIconSource; null stays null.
    static std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>>
    ParseBreadcrumbData(const QString& corvaneServer,
                        const std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>>& inputBreadcrumb);

    // ALONE for a single item, otherwise FIRST, MIDDLE ..., LAST.
    template <typename Item> static QList<std::shared_ptr<Item>>& NumerateTheItems(QList<std::shared_ptr<Item>>& items)
    {
        using Position = decltype(items.front()->itemPositionInArray);
        const qsizetype count = items.size();
        if (count == 1)
            items.front()->itemPositionInArray = Position::ALONE;
        for (qsizetype i = 0; count > 1 && i < count; ++i)
            items[i]->itemPositionInArray = i == 0 ? Position::FIRST
                : i == count - 1                   ? Position::LAST
                                                   : Position::MIDDLE;
        return items;
    }
};

} // namespace Corvane::Api::Broadcast
