#include "types/json/Cursor.h"

#include <cstring>

namespace Corvane::Types::Json {

Cursor::Cursor(const TokenTape& tape) : m_tape(tape), m_tokens(tape.tokens().data()) {}

void Cursor::skipValue(const Token& first)
{
    if (first.type == Token::Type::StartObject || first.type == Token::Type::StartArray)
        m_index = size_t(first.size) + 1;
}

qsizetype Cursor::elementCount(const Token& start) const
{
    qsizetype count = 0;
    for (size_t i = m_index; i < size_t(start.size);) {
        const Token& element = m_tokens[i];
        const bool nests = element.type == Token::Type::StartObject || element.type == Token::Type::StartArray;
        i = nests ? size_t(element.size) + 1 : i + 1;
        ++count;
    }
    return count;
}

QString Cursor::text(const Token& token) const
{
    switch (token.type) {
    case Token::Type::True: return QStringLiteral("true");
    case Token::Type::False: return QStringLiteral("false");
    default: return decodeText(token.text());
    }
}

void Cursor::fail(ErrorCode code, const Token& at, const QString& detail) const
{
    throw Failure{
        Error(code, m_tape.offsetOf(at), QString::fromLatin1(m_member.data(), qsizetype(m_member.size())), detail)};
}

namespace {

bool isAscii(const char* p, size_t size)
{
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    size_t i = 0;
    quint64 seen = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        seen |= word;
    }
    for (; i < size; ++i)
        seen |= quint8(p[i]);
    return (seen & HighBits) == 0;
}

} // namespace

QString decodeText(std::string_view utf8)
{
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    // Most texts are ASCII: widening them skips the UTF-8 decoder and the surrogate scan.
    if (isAscii(p, utf8.size()))
        return QString::fromLatin1(p, qsizetype(utf8.size()));
    if (!std::memchr(p, '\xED', utf8.size()))
        return QString::fromUtf8(p, qsizetype(utf8.size()));

    QString out;
    out.reserve(qsizetype(utf8.size()));
    const char* segment = p;
    while (p < end) {
        const char* lead = static_cast<const char*>(std::memchr(p, '\xED', size_t(end - p)));
        if (!lead)
            break;
        const auto second = lead + 1 < end ? static_cast<unsigned char>(lead[1]) : 0u;
        const auto third = lead + 2 < end ? static_cast<unsigned char>(lead[2]) : 0u;
        if (second >= 0xA0 && second <= 0xBF && (third & 0xC0) == 0x80) {
            out.append(QString::fromUtf8(segment, lead - segment));
            out.append(QChar(char16_t(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F))));
            p = lead + 3;
            segment = p;
        } else {
            p = lead + 1;
        }
    }
    out.append(QString::fromUtf8(segment, end - segment));
    return out;
}

} // namespace Corvane::Types::Json
