/*
 * Finds a byte pattern in a block in one forward pass, without stepping back in the text. The
 * constructor builds the prefix table once, and Search reads it without changing it, so one object
 * serves many blocks. No partial match is carried from call to call: a pattern split across two
 * blocks is not found unless the caller overlaps them.
 */
#include "common/shoutcast/KMPsearch.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Corvane::Common::ShoutCast {

KMPsearch::KMPsearch(const QByteArray& pattern, int blockSize)
    : pattern(pattern), M(int(pattern.size())), N(blockSize), lps(M)
{
    // Checked before ComputeLPSArray, which writes entry 0 unconditionally.
    if (M == 0)
        throw std::invalid_argument("empty search pattern");
    ComputeLPSArray(this->pattern, M, lps);
}

void KMPsearch::ComputeLPSArray(const QByteArray& pat, int m, QList<int>& lps)
{
    lps[0] = 0;
    int len = 0;
    int i = 1;
    while (i < m) {
        if (pat[i] == pat[len]) {
            ++len;
            lps[i] = len;
            ++i;
        } else if (len != 0) {
            len = lps[len - 1];
        } else {
            lps[i] = 0;
            ++i;
        }
    }
}

int KMPsearch::Search(const QByteArray& str) const
{
    // A block shorter than the window is scanned as far as it goes.
    const int n = int(std::min<qsizetype>(N, str.size()));
    if (n <= 0)
        return -1;

    const char* text = str.constData();
    const char* pat = pattern.constData();
    const int* table = lps.constData();
    int i = 0;
    int j = 0;
    while (i < n) {
        if (j == 0) {
            // Nothing matched yet: jump to the next candidate for the first byte.
            const void* hit = std::memchr(text + i, pat[0], size_t(n - i));
            if (!hit)
                return -1;
            i = int(static_cast<const char*>(hit) - text);
        }
        if (pat[j] == text[i]) {
            ++i;
            ++j;
            if (j == M)
                return i - j;
        } else if (j != 0) {
            // Leaves i in place: for "AAB" in "AAAB" the mismatch at i = 2, j = 2 drops j to 1,
            // and the match is found at index 1.
            j = table[j - 1];
        } else {
            ++i;
        }
    }
    return -1;
}

} // namespace Corvane::Common::ShoutCast
