#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace Corvane::Views {

// How converters read their inputs.
class ConverterInput {
public:
    // The number of a 32-bit integer or of a 32-bit enumeration member; none otherwise
    // (a whole floating-point number from script counts as an integer).
    static std::optional<qint32> int32(const QVariant& value);
    // The number only when the value has exactly that enumeration type.
    template <typename Enum> static std::optional<Enum> exactly(const QVariant& value)
    {
        if (value.metaType() != QMetaType::fromType<Enum>())
            return std::nullopt;
        return value.value<Enum>();
    }
    // The value's text when it is a text, else none.
    static std::optional<QString> text(const QVariant& value);
    // The parameter's text; an absent parameter gives a null text.
    static QString parameterText(const QVariant& parameter);
    static bool isAbsent(const QVariant& value);
};

} // namespace Corvane::Views
