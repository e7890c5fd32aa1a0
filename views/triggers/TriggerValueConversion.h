#pragma once

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace Corvane::Views {

// The conversions of the compare and equality triggers, culture-independent: between
// texts, Booleans, integers and floating-point numbers, and between enumeration members and
// their names or numbers. None where a value does not convert.
class TriggerValueConversion {
public:
    static bool isAbsent(const QVariant& value);
    static bool isEnum(const QVariant& value);
    // Has a natural order: numbers, Booleans, texts, enumeration members.
    static bool isComparable(const QVariant& value);
    // The same object: both absent, or the same QObject.
    static bool isSameObject(const QVariant& a, const QVariant& b);

    // The value as the type, unchanged when it has that type already.
    static std::optional<QVariant> ConvertTo(const QVariant& value, QMetaType type);
    // The member of the enumeration named by the value's text (name, case-sensitive, or
    // number) or with the value's number; none when the enumeration has no such member.
    static std::optional<QVariant> ConvertToEnum(QMetaType enumType, const QVariant& value);
    // Value equality of two values of one type (enumerations by number).
    static bool equalSameType(const QVariant& a, const QVariant& b);
    // -1, 0 or 1 for two values of one comparable type.
    static int compareSameType(const QVariant& a, const QVariant& b);
};

} // namespace Corvane::Views
