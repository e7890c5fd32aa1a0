/*
 * Appends JSON values as UTF-8 to a byte array owned by the caller. Each value calls separate()
 * once before its own bytes, which adds a comma if the last byte calls for one. Text is walked by
 * UTF-16 unit: a table settles the ASCII range, and other units are either escaped or encoded by
 * hand. A failure throws and leaves the bytes already appended in place.
 */
#include "types/json/Writer.h"

#include "types/json/ScalarCodec.h"

#include <charconv>

namespace Corvane::Types::Json {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(QByteArray& out, char16_t unit)
{
    // Highest digit first: 0x2028 gives the digits 2, 0, 2, 8. The array has no terminating zero,
    // hence the explicit length in append.
    const char escape[6] = {'\\',
                            'u',
                            HexDigits[(unit >> 12) & 0xF],
                            HexDigits[(unit >> 8) & 0xF],
                            HexDigits[(unit >> 4) & 0xF],
                            HexDigits[unit & 0xF]};
    out.append(escape, 6);
}

// Short escapes for the ASCII range; 'u' marks the \u form, 0 a character written as is.
constexpr auto AsciiEscapes = [] {
    struct Table {
        char of[128] = {};
    } table;
    // This must come before the short escapes, which overwrite some of its entries; the other way
    // round, a newline would come out in the long form.
    for (int c = 0; c < 0x20; ++c)
        table.of[c] = 'u';
    table.of[int('\b')] = 'b';
    table.of[int('\t')] = 't';
    table.of[int('\n')] = 'n';
    table.of[int('\f')] = 'f';
    table.of[int('\r')] = 'r';
    table.of[int('"')] = '"';
    table.of[int('\\')] = '\\';
    table.of[int('/')] = '/';
    return table;
}();

// Both halves of a surrogate pair are caught, so U+1F600 is written as two escapes, d83d and de00,
// and never as four UTF-8 bytes.
bool needsUnicodeEscape(char16_t unit)
{
    return (unit >= 0xD800 && unit <= 0xDFFF) || unit == 0x0085 || unit == 0x2028 || unit == 0x2029 || unit == 0xFFFE
        || unit == 0xFFFF;
}

} // namespace

void Writer::boolean(bool value)
{
    separate();
    if (value)
        m_out.append("true", 4);
    else
        m_out.append("false", 5);
}

void Writer::integer(qint64 value)
{
    separate();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_out.append(buffer, end - buffer);
}

void Writer::text(const QString& value)
{
    // This has to come before separate(): null() calls it too, and a second call would see the
    // first one's comma and add another.
    if (value.isNull()) {
        null();
        return;
    }
    separate();
    m_out.append('"');
    for (const QChar qc : value) {
        const char16_t unit = qc.unicode();
        if (unit < 0x80) {
            const char escape = AsciiEscapes.of[unit];
            if (!escape) {
                m_out.append(char(unit));
            } else if (escape == 'u') {
                appendUnicodeEscape(m_out, unit);
            } else {
                const char pair[2] = {'\\', escape};
                m_out.append(pair, 2);
            }
        } else if (needsUnicodeEscape(unit)) {
            appendUnicodeEscape(m_out, unit);
        } else if (unit < 0x800) {
            // Two-byte UTF-8: 0xE9 becomes C3 A9.
            const char bytes[2] = {char(0xC0 | (unit >> 6)), char(0x80 | (unit & 0x3F))};
            m_out.append(bytes, 2);
        } else {
            // Surrogates are escaped above, so every other unit is a whole character.
            const char bytes[3] = {char(0xE0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3F)),
                                   char(0x80 | (unit & 0x3F))};
            m_out.append(bytes, 3);
        }
    }
    m_out.append('"');
}

// Quotes and backslashes are escaped as well as the solidus. Control characters and bytes above
// 0x7F pass unchanged, so the caller must not send them.
void Writer::asciiText(std::string_view value)
{
    separate();
    m_out.append('"');
    for (const char c : value) {
        if (c == '/' || c == '"' || c == '\\')
            m_out.append('\\');
        m_out.append(c);
    }
    m_out.append('"');
}

void Writer::date(const QDateTime& value)
{
    separate();
    if (!ScalarCodec::appendDate(m_out, value))
        fail(ErrorCode::DateOutOfRange, value.toString(Qt::ISODateWithMs));
}

// The member name is only a view until it is copied here, so the text given to setMember must
// still be alive.
void Writer::fail(ErrorCode code, const QString& detail) const
{
    throw Failure{Error(code, -1, QString::fromLatin1(m_member.data(), qsizetype(m_member.size())), detail)};
}

} // namespace Corvane::Types::Json
