/*
 * Turns a pin flag into the URL text of the picture for the opposite action.
 */
#include "views/converters/PagePinnedConverter.h"

#include "platform/package/PackageFiles.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

PagePinnedConverter::PagePinnedConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant PagePinnedConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Without this return an invalid value would still get a picture.
    if (!value.isValid())
        return QString(u""_qs);
    // An empty optional never equals 1, so a value without an integer gets the pin picture.
    const bool pinned = ConverterInput::int32(value) == 1;
    return Platform::PackageFiles::resourceUrl(pinned ? QStringLiteral("ms-appx:///Images/unpin.png")
                                                     : QStringLiteral("ms-appx:///Images/pin.png"))
        .toString();
}

} // namespace Corvane::Views
