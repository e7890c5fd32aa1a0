#pragma once

#include "types/json/Error.h"
#include "types/json/ReadOptions.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace Corvane::Types::Json {

struct Token {
    enum class Type : quint8 { StartObject, EndObject, StartArray, EndArray, Key, String, Number, True, False, Null };

    // Keys, strings and numbers: their unescaped UTF-8 text, which lives in the tape's
    // buffer. Other tokens: where they stand in the buffer.
    const char* data;
    // Keys, strings and numbers: the text's length. StartObject and StartArray: the
    // index of the matching end token, so a whole value can be skipped in one step.
    quint32 size;
    Type type;

    std::string_view text() const { return {data, size}; }
};

// The whole JSON text as a flat list of tokens, made by RapidJSON's iterative SAX
// reader in place over a private copy of the text. A tape exists only for well-formed
// text within the limits; otherwise construction throws a Failure.
class TokenTape {
public:
    TokenTape(QByteArrayView json, const ReadOptions& options);
    ~TokenTape();
    TokenTape(const TokenTape&) = delete;
    TokenTape& operator=(const TokenTape&) = delete;

    const std::vector<Token>& tokens() const { return m_tokens; }
    // The UTF-8 size of all strings and numbers, one more for each.
    qsizetype textBytes() const { return m_textBytes; }
    qint64 offsetOf(const Token& token) const;

private:
    // False when the text failed only for a lone surrogate escape.
    bool parse(QByteArrayView json, const ReadOptions& options);
    static std::vector<Token>& spareTokens();
    static QByteArray& spareBuffer();

    QByteArray m_buffer;
    std::vector<Token> m_tokens;
    qsizetype m_textBytes = 0;
    std::optional<Error> m_error;
};

} // namespace Corvane::Types::Json
