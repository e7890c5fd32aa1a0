/*
 * Walks a finished token tape and turns the UTF-8 bytes of its texts into UTF-16. Containers are
 * stepped over by the end index in their start token, without visiting what is inside. Texts try
 * the cheapest way first: ASCII in blocks, then strict UTF-8, then Qt's decoder with encoded
 * surrogates picked out by hand. A failure is thrown with its offset and the member last set.
 */
#include "types/json/Cursor.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corvane::Types::Json {

// Keeps pointers into the tape, so the tape must outlive the cursor.
Cursor::Cursor(const TokenTape& tape)
    : m_tape(tape), m_tokens(tape.tokens().data()), m_texts(tape.textBytes())
{
}

// Expects the token just taken by next(). A scalar is then already behind the cursor; for a
// container ending at token 9, reading goes on at 10.
void Cursor::skipValue(const Token& first)
{
    if (first.type == Token::Type::StartObject || first.type == Token::Type::StartArray)
        m_index = size_t(first.size) + 1;
}

qsizetype Cursor::elementCount(const Token& start) const
{
    qsizetype count = 0;
    // Expects the cursor right after the start token. For [1, {}, 2] starting at token 4, i goes
    // 5, 6, 8 and stops at the end token 9, giving 3.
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

// Does not return, so callers need no path for going on after it.
void Cursor::fail(ErrorCode code, const Token& at, const QString& detail) const
{
    throw Failure{
        Error(code, m_tape.offsetOf(at), QString::fromLatin1(m_member.data(), qsizetype(m_member.size())), detail)};
}

namespace {

#if defined(__SSE2__)
// Widens n (8 or 16) ASCII bytes; false, with nothing written, when one is not ASCII.
template <int n> bool widenBlock(char16_t* out, const char* p)
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (n == 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The mask holds the top bit of each byte, and ASCII bytes have it clear.
        if (_mm_movemask_epi8(bytes))
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    } else {
        static_assert(n == 8);
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(bytes))
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    }
    return true;
}
#endif

// Widens the ASCII bytes at the start of the text into out; gives how many there are.
// Blocks may overlap at the end, so no byte outside the text is read.
size_t widenAscii(char16_t* out, const char* p, size_t size)
{
    size_t i = 0;
#if defined(__SSE2__)
    if (size >= 16) {
        for (; i + 16 <= size; i += 16) {
            if (!widenBlock<16>(out + i, p + i))
                break;
        }
        // The last block is moved back to end with the text: for 20 bytes, bytes 0 to 15 and then
        // 4 to 19. If it is not all ASCII, i is still 16 and the loop below finds the exact byte.
        if (i + 16 > size && (i == size || widenBlock<16>(out + size - 16, p + size - 16)))
            return size;
    } else if (size >= 8) {
        if (widenBlock<8>(out, p) && widenBlock<8>(out + size - 8, p + size - 8))
            return size;
    }
#endif
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c & 0x80)
            break;
        out[i] = c;
    }
    return i;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF),
// which has only one decoding; -1, with out partly written, for anything else.
qsizetype decodeWellFormed(char16_t* out, const unsigned char* p, const unsigned char* end)
{
    char16_t* const start = out;
    while (p < end) {
        const unsigned c = *p;
        // Leads C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF,
        // so they end in the last branch.
        if (c < 0x80) {
            *out++ = char16_t(c);
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || !isContinuation(p[1]))
                return -1;
            *out++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
                return -1;
            const unsigned unit = ((c & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            // E0 80 80 would give 0, an overlong form, and ED A0 80 gives D800, a surrogate.
            if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
                return -1;
            *out++ = char16_t(unit);
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
                return -1;
            // F0 9F 98 80 gives 1F600; less 10000 that is F600, whose upper and lower ten bits
            // make D83D and DE00.
            const unsigned point =
                ((c & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (point < 0x10000 || point > 0x10FFFF)
                return -1;
            *out++ = char16_t(0xD800 | ((point - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 | ((point - 0x10000) & 0x3FF));
            p += 4;
        } else {
            return -1;
        }
    }
    return out - start;
}

// A stateless decoder that keeps a leading U+FEFF (inside a JSON text it is a character like any
// other) and replaces a bad sequence, into a buffer of our own.
char16_t* decodeUtf8(QStringDecoder& decoder, char16_t* out, const char* from, const char* to)
{
    return reinterpret_cast<char16_t*>(
        decoder.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(from, to - from)));
}

} // namespace

QStringDecoder textDecoder()
{
    // Stateless matters when one text is decoded in segments: a sequence cut off at the end of one
    // must not carry over into the next.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

// The buffer needs room for one unit per byte of the text. The result is the number of units
// written; no terminator is added.
qsizetype decodeTextInto(char16_t* out, std::string_view utf8, QStringDecoder& decoder)
{
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    // Most texts are ASCII, and most others well-formed UTF-8: both have one decoding.
    // Only the rest goes to the full decoder: bad sequences, surrogates in generalized form.
    const size_t ascii = widenAscii(out, p, utf8.size());
    if (ascii == utf8.size())
        return qsizetype(ascii);
    const auto* const bytes = reinterpret_cast<const unsigned char*>(p);
    const qsizetype rest = decodeWellFormed(out + ascii, bytes + ascii, bytes + utf8.size());
    if (rest >= 0)
        return qsizetype(ascii) + rest;
    // Surrogates in three-byte form all start with ED. Without that byte one pass is enough, and
    // it starts again at out, over what the strict decoder left there.
    if (!std::memchr(p, '\xED', utf8.size()))
        return decodeUtf8(decoder, out, p, end) - out;

    char16_t* written = out;
    const char* segment = p;
    while (p < end) {
        const char* lead = static_cast<const char*>(std::memchr(p, '\xED', size_t(end - p)));
        if (!lead)
            break;
        const auto second = lead + 1 < end ? static_cast<unsigned char>(lead[1]) : 0u;
        const auto third = lead + 2 < end ? static_cast<unsigned char>(lead[2]) : 0u;
        // ED A0 BD gives D000 | 800 | 3D = D83D. A missing byte counts as 0 and fails the test.
        // The bytes before the lead are decoded first, to keep the order.
        if (second >= 0xA0 && second <= 0xBF && (third & 0xC0) == 0x80) {
            written = decodeUtf8(decoder, written, segment, lead);
            *written++ = char16_t(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
            p = lead + 3;
            segment = p;
        } else {
            // ED with a second byte below A0 starts an ordinary character such as U+D7FF. The
            // segment start stays put, so the decoder still gets these bytes.
            p = lead + 1;
        }
    }
    return decodeUtf8(decoder, written, segment, end) - out;
}

QString decodeText(std::string_view utf8)
{
    // A view without data becomes a null QString, an empty one with data an empty QString; callers
    // can tell them apart with isNull().
    if (utf8.empty())
        return utf8.data() ? QStringLiteral("") : QString();
    // Sized for the worst case, one unit per byte, then cut to what was written: the two bytes C3
    // A9 leave one unit.
    QString out(qsizetype(utf8.size()), Qt::Uninitialized);
    QStringDecoder decoder = textDecoder();
    out.truncate(decodeTextInto(reinterpret_cast<char16_t*>(out.data()), utf8, decoder));
    return out;
}

} // namespace Corvane::Types::Json
