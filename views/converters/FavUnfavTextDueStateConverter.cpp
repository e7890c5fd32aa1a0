/*
 * Chooses a caption from two inputs: the value gives the direction, the parameter the noun.
 */
#include "views/converters/FavUnfavTextDueStateConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FavUnfavTextDueStateConverter::FavUnfavTextDueStateConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FavUnfavTextDueStateConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    // An empty optional is unequal to 1, so an unreadable value, a Boolean true included, counts
    // as not a favourite.
    const bool favorite = ConverterInput::int32(value) == 1;
    const QString kind = ConverterInput::parameterText(parameter);
    // The comparison is case-sensitive: "Radio" gets the caption without a noun.
    if (kind == u"radio")
        return favorite ? QStringLiteral("Unfavor station") : QStringLiteral("Favor station");
    if (kind == u"podcast" || kind == u"episode")
        return favorite ? QStringLiteral("Unfavor podcast") : QStringLiteral("Favor podcast");
    return favorite ? QStringLiteral("Unfavor") : QStringLiteral("Favor");
}

} // namespace Corvane::Views
