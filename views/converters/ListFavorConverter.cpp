/*
 * Maps a favourite flag to the address of a packaged picture, or to the empty text.
 */
#include "views/converters/ListFavorConverter.h"

#include "platform/package/PackageFiles.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

ListFavorConverter::ListFavorConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant ListFavorConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // A value that is no integer gives an empty result, which is also unequal to 1 and so takes
    // this path.
    if (ConverterInput::int32(value) != 1)
        return QString(u""_qs);
    return Platform::PackageFiles::resourceUrl(QStringLiteral("ms-appx:///Images/favorite.png")).toString();
}

} // namespace Corvane::Views
