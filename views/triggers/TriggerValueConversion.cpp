/*
 * Sorts a QVariant's type into one of a few kinds and lets the kinds of the source and of the
 * target choose the conversion. ConvertTo is the general entry and hands enumeration targets to
 * ConvertToEnum; numeric targets mostly pass through a double. A value that does not convert gives
 * an empty optional, never a default value. The two SameType functions expect operands already
 * brought to one type, so a caller converts first and compares afterwards. No state is kept
 * between calls.
 */
#include "views/triggers/TriggerValueConversion.h"

#include <QLocale>
#include <QMetaEnum>
#include <QObject>

#include <cmath>

namespace Corvane::Views {

namespace {

enum class Kind { Other, Bool, Integer, Unsigned, Floating, Text, Enum };

// The enumeration flag is tested before the id: a registered enumeration has an id of its own,
// which the switch would put under Other.
Kind kindOf(QMetaType type)
{
    if (type.flags() & QMetaType::IsEnumeration)
        return Kind::Enum;
    switch (type.id()) {
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return Kind::Integer;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Kind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Floating;
    case QMetaType::QString:
        return Kind::Text;
    default:
        return Kind::Other;
    }
}

// Reads the variant's storage directly by the size of the underlying type, sign-extended to 64
// bits: a one-byte 0xFF gives -1. Callers must pass an enumeration; an unlisted size gives 0.
qint64 enumNumber(const QVariant& value)
{
    qint64 number = 0;
    const auto size = value.metaType().sizeOf();
    if (size == 1)
        number = *static_cast<const qint8*>(value.constData());
    else if (size == 2)
        number = *static_cast<const qint16*>(value.constData());
    else if (size == 4)
        number = *static_cast<const qint32*>(value.constData());
    else if (size == 8)
        number = *static_cast<const qint64*>(value.constData());
    return number;
}

// Finds the names of an enumeration through the meta-object that encloses it. None for an
// enumeration that was not registered with one, in which case callers work with bare numbers.
std::optional<QMetaEnum> metaEnumOf(QMetaType type)
{
    const QMetaObject* owner = type.metaObject();
    if (!owner)
        return std::nullopt;
    // The type name is qualified but the lookup wants the bare one: "A::B::Color" is searched as
    // "Color".
    QByteArray name(type.name());
    const auto scope = name.lastIndexOf("::");
    if (scope >= 0)
        name = name.mid(scope + 2);
    const int index = owner->indexOfEnumerator(name.constData());
    if (index < 0)
        return std::nullopt;
    return owner->enumerator(index);
}

// The reverse of enumNumber: default-constructs a variant of the type and writes the number into
// its storage at the same width. Range and membership must be settled before, since a narrower
// type keeps only the low bytes.
QVariant makeEnum(QMetaType type, qint64 number)
{
    QVariant result(type);
    const auto size = type.sizeOf();
    void* data = result.data();
    if (size == 1)
        *static_cast<qint8*>(data) = static_cast<qint8>(number);
    else if (size == 2)
        *static_cast<qint16*>(data) = static_cast<qint16>(number);
    else if (size == 4)
        *static_cast<qint32*>(data) = static_cast<qint32>(number);
    else
        *static_cast<qint64*>(data) = number;
    return result;
}

// A number with the value's magnitude; none for kinds that are no number.
std::optional<double> asDouble(const QVariant& value)
{
    switch (kindOf(value.metaType())) {
    case Kind::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case Kind::Integer:
        return static_cast<double>(value.toLongLong());
    case Kind::Unsigned:
        return static_cast<double>(value.toULongLong());
    case Kind::Floating:
        return value.toDouble();
    case Kind::Enum:
        return static_cast<double>(enumNumber(value));
    case Kind::Text: {
        bool ok = false;
        // Parsed in the C locale, so "1.5" reads the same under every system language; surrounding
        // blanks are ignored.
        const double number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    case Kind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

// Absent has three forms: an invalid variant, a null QObject pointer and a nullptr. An empty text
// is a present value.
bool TriggerValueConversion::isAbsent(const QVariant& value)
{
    if (!value.isValid())
        return true;
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return value.value<QObject*>() == nullptr;
    return value.metaType().id() == QMetaType::Nullptr;
}

bool TriggerValueConversion::isEnum(const QVariant& value)
{
    return kindOf(value.metaType()) == Kind::Enum;
}

bool TriggerValueConversion::isComparable(const QVariant& value)
{
    return kindOf(value.metaType()) != Kind::Other;
}

bool TriggerValueConversion::isSameObject(const QVariant& a, const QVariant& b)
{
    if (isAbsent(a) && isAbsent(b))
        return true;
    // Both sides are read as QObject*, so two variants declared with different QObject subclasses
    // still match when they hold the same object.
    if ((a.metaType().flags() & QMetaType::PointerToQObject) && (b.metaType().flags() & QMetaType::PointerToQObject))
        return a.value<QObject*>() == b.value<QObject*>();
    return false;
}

std::optional<QVariant> TriggerValueConversion::ConvertTo(const QVariant& value, QMetaType type)
{
    if (value.metaType() == type)
        return value;
    const Kind from = kindOf(value.metaType());
    const Kind to = kindOf(type);
    if (to == Kind::Enum)
        return ConvertToEnum(type, value);
    if (to == Kind::Text) {
        switch (from) {
        case Kind::Bool:
            return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        case Kind::Integer:
            return QVariant(QString::number(value.toLongLong()));
        case Kind::Unsigned:
            return QVariant(QString::number(value.toULongLong()));
        case Kind::Floating:
            // The shortest text that still reads back as the same double: 0.1 becomes "0.1",
            // without trailing digits.
            return QVariant(QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        case Kind::Enum: {
            if (const auto meta = metaEnumOf(value.metaType())) {
                // A number that matches no named member falls through to its decimal text.
                if (const char* key = meta->valueToKey(static_cast<int>(enumNumber(value))))
                    return QVariant(QString::fromLatin1(key));
            }
            return QVariant(QString::number(enumNumber(value)));
        }
        default:
            return std::nullopt;
        }
    }
    if (to == Kind::Bool) {
        // Text must spell true or false, in any case; "1" does not convert, although the number 1
        // does.
        if (from == Kind::Text) {
            const QString text = value.toString().trimmed();
            if (text.compare(u"true", Qt::CaseInsensitive) == 0)
                return QVariant(true);
            if (text.compare(u"false", Qt::CaseInsensitive) == 0)
                return QVariant(false);
            return std::nullopt;
        }
        // Any number other than zero is true, so 0.5 gives true and an enumeration member with
        // number 0 gives false.
        const auto number = asDouble(value);
        return number ? std::optional<QVariant>(QVariant(*number != 0.0)) : std::nullopt;
    }
    if (to == Kind::Integer || to == Kind::Unsigned || to == Kind::Floating) {
        std::optional<double> number;
        // The source matters here: the text "2.5" gives no integer, while the floating-point 2.5
        // is rounded below.
        if (from == Kind::Text && to != Kind::Floating) {
            // Whole-number text only, as an integer parse takes it.
            bool ok = false;
            const qlonglong whole = QLocale::c().toLongLong(value.toString().trimmed(), &ok);
            if (!ok)
                return std::nullopt;
            number = static_cast<double>(whole);
        } else {
            number = asDouble(value);
        }
        if (!number)
            return std::nullopt;
        if (to == Kind::Floating) {
            QVariant result(*number);
            return result.convert(type) ? std::optional<QVariant>(result) : std::nullopt;
        }
        // NaN and the infinities have no whole number, and casting them to an integer would be
        // undefined.
        if (!std::isfinite(*number))
            return std::nullopt;
        // Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
        // becomes 4.
        const double rounded = std::nearbyint(*number);
        // The limit lies just under 2^63 (about 9.22e18), which keeps the cast to qlonglong
        // defined.
        if (rounded < -9.2e18 || rounded > 9.2e18)
            return std::nullopt;
        const auto whole = static_cast<qlonglong>(rounded);
        QVariant result(whole);
        // The conversion may succeed and still wrap, so its success alone proves nothing: 300 as
        // an unsigned char comes back as 44 and is refused. A negative number for an unsigned
        // target is refused by its sign.
        if (!result.convert(type))
            return std::nullopt;
        // A value outside the target's range comes back different.
        const bool fits = to == Kind::Unsigned ? whole >= 0 && result.toULongLong() == static_cast<qulonglong>(whole)
                                               : result.toLongLong() == whole;
        return fits ? std::optional<QVariant>(result) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QVariant> TriggerValueConversion::ConvertToEnum(QMetaType enumType, const QVariant& value)
{
    if (!(enumType.flags() & QMetaType::IsEnumeration) || isAbsent(value))
        return std::nullopt;
    const auto meta = metaEnumOf(enumType);
    std::optional<qint64> number;
    if (kindOf(value.metaType()) == Kind::Text) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // A number is tried before a name, so "2" means the member with number 2.
        const qlonglong parsed = QLocale::c().toLongLong(text, &ok);
        if (ok) {
            number = parsed;
        } else if (meta) {
            const int key = meta->keyToValue(text.toLatin1().constData(), &ok);
            if (ok)
                number = key;
        }
    } else if (kindOf(value.metaType()) == Kind::Enum || kindOf(value.metaType()) == Kind::Integer ||
               kindOf(value.metaType()) == Kind::Unsigned) {
        number = isEnum(value) ? enumNumber(value) : value.toLongLong();
    }
    // Still empty for unknown names and for Booleans and floating-point values, which have no
    // route to an enumeration: 1 converts, 1.0 does not.
    if (!number)
        return std::nullopt;
    // An enumeration with names knows its members; one without names takes any number.
    if (meta && !meta->valueToKey(static_cast<int>(*number)))
        return std::nullopt;
    return makeEnum(enumType, *number);
}

bool TriggerValueConversion::equalSameType(const QVariant& a, const QVariant& b)
{
    if (isEnum(a) && isEnum(b))
        return enumNumber(a) == enumNumber(b);
    return a == b;
}

// Both values must have the same type; the branches are chosen mostly by looking at the first one.
int TriggerValueConversion::compareSameType(const QVariant& a, const QVariant& b)
{
    if (isEnum(a) && isEnum(b)) {
        const qint64 x = enumNumber(a), y = enumNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (kindOf(a.metaType()) == Kind::Text) {
        // Ordered by character code, not by language rules: "B" comes before "a". The result can
        // be any integer, so it is reduced to its sign.
        const int order = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    // Equal and unordered values both end here, so a NaN compares as 0 with every number.
    return 0;
}

} // namespace Corvane::Views
