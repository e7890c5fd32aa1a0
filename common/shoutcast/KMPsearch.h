#pragma once

#include <QByteArray>
#include <QList>

namespace Corvane::Common::ShoutCast {

// Knuth-Morris-Pratt search of a short byte sequence in blocks read from the ring.
class KMPsearch {
public:
    // Throws std::invalid_argument for an empty pattern.
    KMPsearch(const QByteArray& pattern, int blockSize);

    // Index of the first occurrence that ends within the first blockSize bytes of str
    // (or within str, when it is shorter), else -1.
    int Search(const QByteArray& str) const;

private:
    static void ComputeLPSArray(const QByteArray& pat, int m, QList<int>& lps);

    QByteArray pattern;
    int M;
    int N;
    QList<int> lps;
};

} // namespace Corvane::Common::ShoutCast
