/*
 * Reads texts, integers, booleans, dates and text lists from the token cursor, and writes text
 * lists back. Each read takes a token and branches on its type; a token that does not fit ends in
 * the cursor's fail(), and the code relies on that call not returning. Null is a value of its own
 * for a text or a list, but an error for the other kinds.
 */
#include "types/json/ValueKinds.h"

namespace Corvane::Types::Json::Kinds {

// Works on a token already taken, so that TextList can look for the end of its array first. Null
// gives a null QString, which Writer::text puts out as null again, while "" stays an empty text.
QString Text::fromToken(Cursor& in, const Token& token)
{
    switch (token.type) {
    case Token::Type::String:
    case Token::Type::Number: return in.keptText(token);
    case Token::Type::True:
    case Token::Type::False: return in.text(token);
    case Token::Type::Null: return QString();
    default: in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected a text"));
    }
}

qint64 readInteger(Cursor& in, qint64 min, qint64 max)
{
    const Token& token = in.next();
    if (token.type == Token::Type::Number || token.type == Token::Type::String) {
        // The parser gets this by name so that it can give a more exact reason; BadNumber stands
        // if it does not.
        ErrorCode why = ErrorCode::BadNumber;
        qint64 value = 0;
        if (!ScalarCodec::parseInteger(token.text(), min, max, value, why))
            in.fail(why, token, in.text(token));
        return value;
    }
    if (token.type == Token::Type::Null)
        in.fail(ErrorCode::NullValue, token);
    in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected a number"));
}

bool Boolean::read(Cursor& in)
{
    const Token& token = in.next();
    switch (token.type) {
    case Token::Type::True: return true;
    case Token::Type::False: return false;
    // Quoted and bare forms go to the same parser, which alone decides what counts as a boolean.
    case Token::Type::Number:
    case Token::Type::String: {
        const auto value = ScalarCodec::parseBoolean(token.text());
        if (!value)
            in.fail(ErrorCode::BadBoolean, token, in.text(token));
        return *value;
    }
    case Token::Type::Null: in.fail(ErrorCode::NullValue, token);
    default: in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected a boolean"));
    }
}

QDateTime Date::read(Cursor& in)
{
    const Token& token = in.next();
    // Only a string will do here: a bare number is of the wrong kind, unlike in readInteger.
    if (token.type == Token::Type::String) {
        auto value = ScalarCodec::parseDate(token.text());
        if (!value)
            in.fail(ErrorCode::BadDate, token, in.text(token));
        return *std::move(value);
    }
    if (token.type == Token::Type::Null)
        in.fail(ErrorCode::NullValue, token);
    in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected a date"));
}

TextList::Value TextList::read(Cursor& in)
{
    const Token& token = in.next();
    if (token.type == Token::Type::Null)
        return std::nullopt;
    if (token.type != Token::Type::StartArray)
        in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected an array"));
    QStringList list;
    // The count only sizes the list; the loop below stops at the end token.
    if (const qsizetype count = in.elementCount(token))
        list.reserve(count);
    while (true) {
        const Token& element = in.next();
        if (element.type == Token::Type::EndArray)
            break;
        // A null element is kept as a null QString, so ["a",null] gives two entries. A nested
        // array or object fails in fromToken.
        list.append(Text::fromToken(in, element));
    }
    return list;
}

void TextList::write(Writer& out, const Value& value)
{
    // No list becomes null and an empty list becomes [], the same distinction read() makes.
    if (!value) {
        out.null();
        return;
    }
    out.beginArray();
    for (const QString& element : *value)
        out.text(element);
    out.endArray();
}

} // namespace Corvane::Types::Json::Kinds
