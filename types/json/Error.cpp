/*
 * Puts a failure into words. The constructor stores its four parts unchanged, and message() builds
 * the text anew on each call: the wording for the code first, then the parts that are present.
 */
#include "types/json/Error.h"

namespace Corvane::Types::Json {

namespace {

QString describe(ErrorCode code)
{
    // There is no default label, so a compiler that checks enum switches can report a code without
    // wording; the return below covers values outside the enumeration.
    switch (code) {
    case ErrorCode::Syntax: return QStringLiteral("malformed JSON");
    case ErrorCode::InputTooLarge: return QStringLiteral("JSON text too large");
    case ErrorCode::TooDeep: return QStringLiteral("JSON nested too deeply");
    case ErrorCode::WrongKind: return QStringLiteral("value of the wrong kind");
    case ErrorCode::NullValue: return QStringLiteral("null for a value member");
    case ErrorCode::BadNumber: return QStringLiteral("not a whole number");
    case ErrorCode::OutOfRange: return QStringLiteral("number out of range");
    case ErrorCode::BadBoolean: return QStringLiteral("not a boolean");
    case ErrorCode::BadDate: return QStringLiteral("not a date");
    case ErrorCode::DuplicateMember: return QStringLiteral("duplicate member");
    case ErrorCode::UnknownTypeHint: return QStringLiteral("unexpected type hint");
    case ErrorCode::UnknownKind: return QStringLiteral("record of an unknown kind");
    case ErrorCode::DateOutOfRange: return QStringLiteral("date out of range");
    }
    return QStringLiteral("JSON error");
}

} // namespace

Error::Error(ErrorCode code, qint64 offset, QString member, QString detail)
    : m_code(code), m_offset(offset), m_member(std::move(member)), m_detail(std::move(detail))
{
}

QString Error::message() const
{
    // With all parts set this gives, for example: value of the wrong kind in member "Id" at offset
    // 12: text.
    QString text = describe(m_code);
    if (!m_member.isEmpty())
        text += QStringLiteral(" in member \"%1\"").arg(m_member);
    // Offset 0 is a real position, the first byte, so only negative offsets are left out.
    if (m_offset >= 0)
        text += QStringLiteral(" at offset %1").arg(m_offset);
    if (!m_detail.isEmpty())
        text += QStringLiteral(": ") + m_detail;
    return text;
}

} // namespace Corvane::Types::Json
