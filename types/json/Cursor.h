#pragma once

#include "types/json/Error.h"
#include "types/json/TextArena.h"
#include "types/json/TokenTape.h"

#include <QString>
#include <QStringDecoder>

#include <string_view>

namespace Corvane::Types::Json {

// The reading position on a token tape, with what a failure needs to say where it
// happened. The tape is well formed, so structure never has to be checked here.
class Cursor {
public:
    explicit Cursor(const TokenTape& tape);

    const Token& next() { return m_tokens[m_index++]; }

    // Skips the rest of the value whose first token was just taken.
    void skipValue(const Token& first);

    // The number of elements of the array whose start token was just taken, without
    // moving: lists are allocated once at their full size.
    qsizetype elementCount(const Token& start) const;

    // The member being read, for error reports; the names are the contracts' own.
    void setMember(std::string_view name) { m_member = name; }

    QString text(const Token& token) const;

    // The text of a string or number token as a record keeps it.
    QString keptText(const Token& token) { return m_texts.text(token.text()); }

    [[noreturn]] void fail(ErrorCode code, const Token& at, const QString& detail = {}) const;

private:
    const TokenTape& m_tape;
    const Token* m_tokens;
    size_t m_index = 0;
    std::string_view m_member;
    TextArena m_texts;
};

// UTF-8 to UTF-16, keeping a surrogate unit that arrives in its generalized UTF-8
// form (the reader's way of passing on a lone surrogate escape).
QString decodeText(std::string_view utf8);

// The decoder that decodeTextInto() needs; one serves any number of texts.
QStringDecoder textDecoder();

// decodeText() into out, which has room for utf8.size() units; gives the number of
// units written.
qsizetype decodeTextInto(char16_t* out, std::string_view utf8, QStringDecoder& decoder);

} // namespace Corvane::Types::Json
