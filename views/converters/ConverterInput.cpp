/*
 * Reads loosely typed QVariant inputs as strict C++ values for the converters. The metatype is
 * checked before the content is taken, so a text such as "5" is not turned into a number.
 */
#include "views/converters/ConverterInput.h"

#include "views/triggers/TriggerValueConversion.h"

#include <cmath>
#include <limits>

namespace Corvane::Views {

std::optional<qint32> ConverterInput::int32(const QVariant& value)
{
    const QMetaType type = value.metaType();
    // Enumerations have type ids of their own that the switch below would miss. The size check
    // makes it valid to read the storage as four bytes.
    if ((type.flags() & QMetaType::IsEnumeration) && type.sizeOf() == 4)
        return *static_cast<const qint32*>(value.constData());
    switch (type.id()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::LongLong:
    case QMetaType::UInt: {
        const qlonglong number = value.toLongLong();
        // Checked in 64 bits before narrowing: 2147483648 gives none instead of wrapping.
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(number);
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        // 2.0 passes and 2.5 does not; NaN fails the first test because it is unequal to itself.
        if (number != std::floor(number) || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> ConverterInput::text(const QVariant& value)
{
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QString ConverterInput::parameterText(const QVariant& parameter)
{
    return parameter.isValid() ? parameter.toString() : QString();
}

bool ConverterInput::isAbsent(const QVariant& value)
{
    return TriggerValueConversion::isAbsent(value);
}

} // namespace Corvane::Views
