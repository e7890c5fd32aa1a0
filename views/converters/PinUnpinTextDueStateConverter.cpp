/*
 * Chooses a menu text from an integer flag.
 */
#include "views/converters/PinUnpinTextDueStateConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

PinUnpinTextDueStateConverter::PinUnpinTextDueStateConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant PinUnpinTextDueStateConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // An empty optional is unequal to 1, so a value without an integer reads as not pinned.
    return ConverterInput::int32(value) == 1 ? QStringLiteral("Unpin from dashboard") : QStringLiteral("Pin to dashboard");
}

} // namespace Corvane::Views
