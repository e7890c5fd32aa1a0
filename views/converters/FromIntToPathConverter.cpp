/*
 * Picks one of four quality icons from the skin found for this converter object.
 */
#include "views/converters/FromIntToPathConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

FromIntToPathConverter::FromIntToPathConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromIntToPathConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // An unreadable value counts as 0 and so gets the lowest icon.
    const qint32 quality = ConverterInput::int32(value).value_or(0);
    const Skin& skin = Skin::forObject(this);
    // The limits rise, so each test needs only its upper bound: 25 fails here and gets the low
    // icon, while 75 and above reach the last return.
    if (quality < 25)
        return skin.icon(QStringLiteral("ic_cutQuality_lowest"));
    if (quality < 50)
        return skin.icon(QStringLiteral("ic_cutQuality_low"));
    if (quality < 75)
        return skin.icon(QStringLiteral("ic_cutQuality_high"));
    return skin.icon(QStringLiteral("ic_cutQuality_highest"));
}

} // namespace Corvane::Views
