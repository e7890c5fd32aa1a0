#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Restova {

// The text of an answer body: the bytes before the first NUL, read as UTF-8. Each maximal
// ill-formed subsequence becomes one U+FFFD, so ASCII keeps its value byte for byte.
class Utf8BodyDecoder {
public:
    static std::u16string decode(std::span<const uint8_t> bytes);
};

} // namespace Restova
