#pragma once

#include <QString>

namespace Corvane::ViewModel {

// How a tapped item's link becomes the path a browse page requests: relative links lie
// below the base path of the list they came from.
class BrowseLinkResolver {
public:
    BrowseLinkResolver() = delete;

    // "?query=" and the text after the link's last "?query=", taken unchanged (blanks and
    // all), when the link holds "?query"; the empty text otherwise.
    static QString QueryPart(const QString& link);
    // The link resolved against an absolute address whose path is basePath, as a path alone
    // (no scheme, host or query). The path keeps the link's percent-escapes; whatever else a
    // path may not hold comes out percent-encoded.
    static QString ResolvedPath(const QString& link, const QString& basePath);
};

} // namespace Corvane::ViewModel
