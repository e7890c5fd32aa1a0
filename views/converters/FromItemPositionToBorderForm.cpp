/*
 * Turns a row position into a border Thickness in which only the last part can differ from zero.
 */
#include "views/converters/FromItemPositionToBorderForm.h"

#include "views/attached/Thickness.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromItemPositionToBorderForm::FromItemPositionToBorderForm(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromItemPositionToBorderForm::Convert(const QVariant& value, const QVariant& ) const
{
    // Input that yields no integer counts as position 0, which draws no line.
    const auto position = ConverterInput::int32(value).value_or(0);
    const bool line = position == 2 || position == 3;
    return QVariant::fromValue(Thickness{0, 0, 0, line ? 1.0 : 0.0});
}

} // namespace Corvane::Views
