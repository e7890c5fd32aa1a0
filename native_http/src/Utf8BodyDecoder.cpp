/*
 * Decodes UTF-8 to UTF-16 in one pass. ASCII is copied directly; for other bytes classify() tells
 * how many continuation bytes must follow and what the second may be, and append() writes the
 * finished code point. Ill-formed input never fails the call, it only leaves replacement
 * characters.
 */
#include "Utf8BodyDecoder.h"

#include <algorithm>

namespace Restova {

namespace {

constexpr char16_t replacement = u'\uFFFD';

// What a lead byte says about its sequence; bits holds its payload, the top bits of the code
// point.
struct LeadByte {
    int continuationBytes;
    uint8_t secondLow;
    uint8_t secondHigh;
    uint32_t bits;
};

// Continuation bytes and the allowed range of the second byte, which rules out overlong forms,
// surrogates and code points above U+10FFFF.
bool classify(uint8_t b, LeadByte& lead)
{
    // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF cannot lead at all; they end
    // in the last branch.
    if (b >= 0xC2 && b <= 0xDF)
        lead = {1, 0x80, 0xBF, b & 0x1Fu};
    else if (b == 0xE0)
        lead = {2, 0xA0, 0xBF, b & 0x0Fu};
    else if (b == 0xED)
        lead = {2, 0x80, 0x9F, b & 0x0Fu};
    else if (b >= 0xE1 && b <= 0xEF)
        lead = {2, 0x80, 0xBF, b & 0x0Fu};
    else if (b == 0xF0)
        lead = {3, 0x90, 0xBF, b & 0x07u};
    else if (b >= 0xF1 && b <= 0xF3)
        lead = {3, 0x80, 0xBF, b & 0x07u};
    else if (b == 0xF4)
        lead = {3, 0x80, 0x8F, b & 0x07u};
    else
        return false;
    return true;
}

void append(std::u16string& text, uint32_t codePoint)
{
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
    } else {
        // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
        // give 0xDE00.
        codePoint -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

} // namespace

std::u16string Utf8BodyDecoder::decode(std::span<const uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    const std::span<const uint8_t> body(bytes.begin(), end);

    std::u16string text;
    // Enough for any input: a sequence of up to three bytes yields one unit, one of four bytes
    // yields two.
    text.reserve(body.size());
    size_t i = 0;
    while (i < body.size()) {
        const uint8_t b = body[i];
        if (b < 0x80) {
            text.push_back(b);
            ++i;
            continue;
        }
        LeadByte lead;
        if (!classify(b, lead)) {
            text.push_back(replacement);
            ++i;
            continue;
        }
        uint32_t codePoint = lead.bits;
        size_t next = i + 1;
        bool complete = true;
        for (int k = 0; k < lead.continuationBytes; ++k) {
            const uint8_t low = k == 0 ? lead.secondLow : 0x80;
            const uint8_t high = k == 0 ? lead.secondHigh : 0xBF;
            if (next >= body.size() || body[next] < low || body[next] > high) {
                complete = false;
                break;
            }
            // E2 82 AC grows from 0x2 through 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (body[next] & 0x3Fu);
            ++next;
        }
        if (complete)
            append(text, codePoint);
        else
            text.push_back(replacement);
        // On failure next is at the byte that did not fit, which is read afresh: E2 82 41 gives
        // one U+FFFD and then "A".
        i = next;
    }
    return text;
}

} // namespace Restova
