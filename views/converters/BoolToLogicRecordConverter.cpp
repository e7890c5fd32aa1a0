/*
 * Picks one of two fixed words by a boolean; the exact type is tested first because toBool would
 * also convert numbers and strings.
 */
#include "views/converters/BoolToLogicRecordConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

BoolToLogicRecordConverter::BoolToLogicRecordConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant BoolToLogicRecordConverter::Convert(const QVariant& value, const QVariant& ) const
{
    if (value.metaType().id() != QMetaType::Bool)
        return QString(u""_qs);
    return value.toBool() ? QStringLiteral("Stop") : QStringLiteral("Record");
}

} // namespace Corvane::Views
