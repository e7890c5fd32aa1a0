/*
 * Turns a favourite flag into the URL text of the picture for the opposite action.
 */
#include "views/converters/SingleFavorUnfavorConverter.h"

#include "platform/package/PackageFiles.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

SingleFavorUnfavorConverter::SingleFavorUnfavorConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant SingleFavorUnfavorConverter::Convert(const QVariant& value, const QVariant& ) const
{
    if (!value.isValid())
        return QString(u""_qs);
    // An empty optional differs from 0, so a valid value without an integer gets unfavorite.png;
    // PagePinnedConverter, which tests for 1, falls to its "off" side instead.
    const bool notFavorite = ConverterInput::int32(value) == 0;
    return Platform::PackageFiles::resourceUrl(notFavorite ? QStringLiteral("ms-appx:///Images/favorite.png")
                                                          : QStringLiteral("ms-appx:///Images/unfavorite.png"))
        .toString();
}

} // namespace Corvane::Views
