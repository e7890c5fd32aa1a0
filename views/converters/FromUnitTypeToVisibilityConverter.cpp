/*
 * Passes the visibility type to the base constructor; lookup and outputs are inherited unchanged.
 */
#include "views/converters/FromUnitTypeToVisibilityConverter.h"

namespace Corvane::Views {

FromUnitTypeToVisibilityConverter::FromUnitTypeToVisibilityConverter(QObject* parent)
    : FromUnitTypeToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
