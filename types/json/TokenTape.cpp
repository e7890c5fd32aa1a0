#include "types/json/TokenTape.h"

#include "types/json/Error.h"

// SIMD scanning of strings and white space. It loads aligned 16-byte blocks, so the
// buffer keeps 16 bytes of room after the text. No other file parses in place, so the
// SIMD variants of the in-place functions exist only here.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstring>

namespace Corvane::Types::Json {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape starting at p (p[0] is the backslash), or -1.
int escapedUnit(const char* p, const char* end)
{
    if (end - p < 6 || p[1] != 'u')
        return -1;
    int unit = 0;
    for (int i = 2; i < 6; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// RapidJSON refuses a high surrogate escape without its low half. Such an escape is
// put into the text as the three bytes of the unit's generalized UTF-8 form, which the
// reader copies through and the text decoding turns back into the lone unit; a lone
// low surrogate escape already arrives that way.
QByteArray withLoneSurrogatesEncoded(QByteArrayView json)
{
    const char* p = json.data();
    const char* const end = p + json.size();
    QByteArray out;
    const char* copied = p;
    while (true) {
        const char* slash = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)));
        if (!slash)
            break;
        const int unit = escapedUnit(slash, end);
        if (unit < 0) {
            p = slash + 2 <= end ? slash + 2 : end; // any other escape is two characters
            continue;
        }
        if (isHighSurrogate(unit)
            && !isLowSurrogate(slash + 6 < end && slash[6] == '\\' ? escapedUnit(slash + 6, end) : -1)) {
            if (out.isNull())
                out.reserve(json.size());
            out.append(copied, slash - copied);
            out.append(char(0xE0 | (unit >> 12)));
            out.append(char(0x80 | ((unit >> 6) & 0x3F)));
            out.append(char(0x80 | (unit & 0x3F)));
            copied = slash + 6;
            p = copied;
            continue;
        }
        p = slash + (isHighSurrogate(unit) ? 12 : 6);
    }
    if (out.isNull())
        return json.toByteArray();
    out.append(copied, end - copied);
    return out;
}

class TapeHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TapeHandler> {
public:
    TapeHandler(std::vector<Token>& tokens, rapidjson::InsituStringStream& stream, int maxDepth)
        : m_tokens(tokens), m_stream(stream), m_maxDepth(maxDepth)
    {
        m_open.reserve(64);
    }

    bool tooDeep() const { return m_tooDeep; }
    qsizetype textBytes() const { return m_textBytes; }
    const char* tooDeepAt() const { return m_tooDeepAt; }

    bool Null() { return put(Token::Type::Null, m_stream.src_ - 4); }
    bool Bool(bool value)
    {
        return value ? put(Token::Type::True, m_stream.src_ - 4) : put(Token::Type::False, m_stream.src_ - 5);
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        m_textBytes += length + 1;
        return put(Token::Type::Number, text, length);
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        m_textBytes += length + 1;
        return put(Token::Type::String, text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) { return put(Token::Type::Key, text, length); }
    bool StartObject() { return open(Token::Type::StartObject); }
    bool EndObject(rapidjson::SizeType) { return close(Token::Type::EndObject); }
    bool StartArray() { return open(Token::Type::StartArray); }
    bool EndArray(rapidjson::SizeType) { return close(Token::Type::EndArray); }

private:
    // Keys and values say where their text lies, the others where they stand.
    bool put(Token::Type type, const char* data, quint32 size = 0)
    {
        m_tokens.push_back(Token{data, size, type});
        return true;
    }

    bool open(Token::Type type)
    {
        if (int(m_open.size()) >= m_maxDepth) {
            m_tooDeep = true;
            m_tooDeepAt = m_stream.src_;
            return false;
        }
        m_open.push_back(m_tokens.size());
        return put(type, m_stream.src_);
    }

    bool close(Token::Type type)
    {
        m_tokens[m_open.back()].size = quint32(m_tokens.size());
        m_open.pop_back();
        return put(type, m_stream.src_ - 1);
    }

    std::vector<Token>& m_tokens;
    rapidjson::InsituStringStream& m_stream;
    std::vector<size_t> m_open;
    const int m_maxDepth;
    qsizetype m_textBytes = 0;
    bool m_tooDeep = false;
    const char* m_tooDeepAt = nullptr;
};

} // namespace

TokenTape::TokenTape(QByteArrayView json, const ReadOptions& options)
{
    // Token lengths and links are 32-bit.
    constexpr qsizetype Largest = 1 << 30;
    if (json.size() > options.maxInputBytes || json.size() > Largest)
        throw Failure{Error(ErrorCode::InputTooLarge, std::min(options.maxInputBytes, Largest), {},
                            QStringLiteral("%1 bytes").arg(json.size()))};
    // Reuse this thread's buffers of the last read: large allocations per document cost
    // more than the parse of a small one.
    m_tokens.swap(spareTokens());
    m_tokens.clear();
    m_buffer.swap(spareBuffer());
    // Only text with a lone surrogate escape pays for the rewrite.
    if (!parse(json, options))
        parse(withLoneSurrogatesEncoded(json), options);
    if (m_error)
        throw Failure{*m_error};
}

TokenTape::~TokenTape()
{
    constexpr size_t KeptTokens = 1 << 18; // 4 MiB
    constexpr qsizetype KeptBytes = 4 << 20;
    if (m_tokens.capacity() <= KeptTokens)
        spareTokens().swap(m_tokens);
    if (m_buffer.capacity() <= KeptBytes)
        spareBuffer().swap(m_buffer);
}

bool TokenTape::parse(QByteArrayView json, const ReadOptions& options)
{
    m_tokens.clear();
    m_buffer.reserve(json.size() + 16);
    m_buffer.resize(json.size());
    // A view of a null text has no data at all, and memcpy may not be given null.
    if (!json.isEmpty())
        std::memcpy(m_buffer.data(), json.data(), size_t(json.size()));

    // The in-place stream stops at a NUL byte; one inside the text is malformed JSON.
    rapidjson::InsituStringStream stream(m_buffer.data());
    TapeHandler handler(m_tokens, stream, options.maxDepth);
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag
        | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, handler);
    if (handler.tooDeep()) {
        m_error = Error(ErrorCode::TooDeep, handler.tooDeepAt() - m_buffer.constData(), {},
                        QStringLiteral("more than %1 levels").arg(options.maxDepth));
        return true;
    }
    if (result.IsError()) {
        m_error = Error(ErrorCode::Syntax, qint64(result.Offset()), {},
                        QString::fromLatin1(rapidjson::GetParseError_En(result.Code())));
        return result.Code() != rapidjson::kParseErrorStringUnicodeSurrogateInvalid;
    }
    m_error.reset();
    m_textBytes = handler.textBytes();
    return true;
}

std::vector<Token>& TokenTape::spareTokens()
{
    static thread_local std::vector<Token> spare;
    return spare;
}

QByteArray& TokenTape::spareBuffer()
{
    static thread_local QByteArray spare;
    return spare;
}

qint64 TokenTape::offsetOf(const Token& token) const { return token.data - m_buffer.constData(); }

} // namespace Corvane::Types::Json
