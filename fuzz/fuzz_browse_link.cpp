// A tapped item's link from the server, resolved against a base path (both arbitrary UTF-8,
// split at the first NUL byte). The path that comes back is fully percent-encoded (no blank,
// control or non-ASCII character, no '?' or '#'); the query part is empty or "?query=" and a
// text holding no further "?query=".
#include "viewmodel/BrowseLinkResolver.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::ViewModel::BrowseLinkResolver;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isEncodedPath(const QString& path)
{
    for (const QChar c : path) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == u'?' || c == u'#')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString link = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString base = split < 0 ? QStringLiteral("/broadcast/radio/browse/HomeView/")
                                   : QString::fromUtf8(bytes.mid(split + 1));

    const QString path = BrowseLinkResolver::ResolvedPath(link, base);
    require(isEncodedPath(path));

    const QString query = BrowseLinkResolver::QueryPart(link);
    if (!query.isEmpty()) {
        require(query.startsWith(QLatin1String("?query=")));
        require(!query.mid(7).contains(QLatin1String("?query=")));
    }
    return 0;
}
