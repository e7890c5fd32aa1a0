/*
 * Gives a header its height according to whether there is an item to head.
 */
#include "views/converters/HeaderHeightConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/ItemInput.h"

namespace Corvane::Views {

HeaderHeightConverter::HeaderHeightConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant HeaderHeightConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Only the pointer counts, not the item's content; a null shared_ptr also gives 0.
    return ItemInput::as<Types::Base::BroadcastBaseItem>(value) ? 64 : 0;
}

} // namespace Corvane::Views
