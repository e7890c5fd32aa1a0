/*
 * Inherits the integer conversion and only fixes its output type to qint32.
 */
#include "views/converters/FromIntToOpacityConverter.h"

namespace Corvane::Views {

FromIntToOpacityConverter::FromIntToOpacityConverter(QObject* parent)
    : IntToValueConverter(QMetaType::fromType<qint32>(), parent)
{
}

} // namespace Corvane::Views
