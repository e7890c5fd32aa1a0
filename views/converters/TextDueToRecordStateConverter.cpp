/*
 * Gives a recording action's label from the recorder state.
 */
#include "views/converters/TextDueToRecordStateConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

TextDueToRecordStateConverter::TextDueToRecordStateConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant TextDueToRecordStateConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto state = ConverterInput::int32(value);
    // Guards the dereferences below and keeps a missing state apart from state 0, which gives
    // "Record".
    if (!state)
        return QString(u""_qs);
    // 302 is not in the list and gives "Record".
    return (*state == 301 || *state == 303 || *state == 304 || *state == 305 || *state == 306) ? QStringLiteral("Stop") : QStringLiteral("Record");
}

} // namespace Corvane::Views
