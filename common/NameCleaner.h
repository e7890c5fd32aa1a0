#pragma once

#include <QString>

namespace Corvane::Common {

// Turns a text from outside (a station name, a podcast or episode title) into one
// component of a file name that stays inside the folder it is put in.
class NameCleaner {
public:
    NameCleaner() = default;

    // Replaces each of \ / : * ? " < > | by replaceTo (which may be empty or longer
    // than one character), then removes control characters and unpaired surrogates,
    // trims dots and white space at both ends and cuts the result to at most
    // 200 bytes of UTF-8 on a character boundary.
    // Returns a null QString when nothing usable is left (empty, "." or ".."): the
    // caller must check isNull() and pick its own name.
    // Throws std::invalid_argument for a null inputString, or for a replaceTo that
    // itself holds one of the nine characters or a control character.
    QString GetNameWithoutWrongSymbols(const QString& inputString, const QString& replaceTo) const;

    static constexpr qsizetype MaxUtf8Bytes = 200;
};

} // namespace Corvane::Common
