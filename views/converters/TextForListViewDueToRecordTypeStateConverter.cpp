/*
 * Maps some recorder state codes to a status line.
 */
#include "views/converters/TextForListViewDueToRecordTypeStateConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

TextForListViewDueToRecordTypeStateConverter::TextForListViewDueToRecordTypeStateConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant TextForListViewDueToRecordTypeStateConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // A value without an integer becomes 0, which has no case and so reaches default.
    switch (ConverterInput::int32(value).value_or(0)) {
    case 303:
    case 304:
        return QStringLiteral("Waiting for next song...");
    case 305:
        return QStringLiteral("Recording and cutting songs...");
    case 306:
        return QStringLiteral("Continue recording...");
    // 301 lands here too: TextDueToRecordStateConverter gives it "Stop", but it has no line here.
    default:
        return QString(u""_qs);
    }
}

} // namespace Corvane::Views
