/*
 * Forwards the parent to CurrentPositionConverter and adds no conversion of its own.
 */
#include "views/converters/MaxPositionConverter.h"

namespace Corvane::Views {

MaxPositionConverter::MaxPositionConverter(QObject* parent)
    : CurrentPositionConverter(parent)
{
}

} // namespace Corvane::Views
