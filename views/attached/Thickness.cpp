/*
 * Splits the text at commas and takes one or four pieces, each of which must read as a number: "2"
 * gives 2 on all sides, "1, 2, 3, 4" fills them in order.
 */
#include "views/attached/Thickness.h"

#include <QStringList>

namespace Corvane::Views {

std::optional<Thickness> Thickness::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 1 && parts.size() != 4)
        return std::nullopt;
    double values[4] = {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        // An empty piece fails here, so empty text and "1,,2,3" both give none.
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (parts.size() == 1)
        return Thickness{values[0], values[0], values[0], values[0]};
    return Thickness{values[0], values[1], values[2], values[3]};
}

} // namespace Corvane::Views
