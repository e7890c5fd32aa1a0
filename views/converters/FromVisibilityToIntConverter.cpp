/*
 * Passes qint32 to the base constructor as output type; the rest is inherited.
 */
#include "views/converters/FromVisibilityToIntConverter.h"

namespace Corvane::Views {

FromVisibilityToIntConverter::FromVisibilityToIntConverter(QObject* parent)
    : VisibilityToValueConverter(QMetaType::fromType<qint32>(), parent)
{
}

} // namespace Corvane::Views
