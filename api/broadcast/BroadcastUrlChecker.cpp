/*
 * Shortens a navigation path in CheckUrl by a fixed run of removals, then passes the segments that
 * remain to CheckOnRegex one at a time.
 */
#include "api/broadcast/BroadcastUrlChecker.h"

#include <QStringList>

namespace Corvane::Api::Broadcast {

BroadcastUrlChecker::BroadcastUrlChecker() : regex(QStringLiteral("^[a-zA-Z0-9 _-]+$")) {}

QString BroadcastUrlChecker::CheckUrl(const QString& url) const
{
    QString path = url;
    for (const char* noise : {"../", "./../", "./", "//"})
        path.remove(QLatin1String(noise));
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    // The leading slash is gone by now, so the slashless forms catch a core path at the start:
    // "/broadcast/radio/browse/HomeView/jazz" becomes "jazz" and returns below without encoding.
    for (const char* core : {PODCAST_CORE_PATH_SLASH, RADIO_CORE_PATH_SLASH, PODCAST_CORE_PATH, RADIO_CORE_PATH})
        path.remove(QLatin1String(core));
    if (!path.contains(u'/'))
        return path;
    QStringList segments = path.split(u'/');
    for (QString& segment : segments)
        segment = CheckOnRegex(segment);
    return segments.join(u'/');
}

// One character outside the pattern encodes the whole segment, letters included: "a&b" becomes
// "%61%26%62". An empty segment stays empty.
QString BroadcastUrlChecker::CheckOnRegex(const QString& inputPart) const
{
    if (regex.match(inputPart).hasMatch())
        return inputPart;
    static constexpr char Hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : inputPart.toUtf8()) {
        // A plain char may be negative, which would index outside Hex.
        const auto byte = static_cast<unsigned char>(c);
        encoded += u'%';
        encoded += QLatin1Char(Hex[byte >> 4]);
        encoded += QLatin1Char(Hex[byte & 0x0F]);
    }
    return encoded;
}

} // namespace Corvane::Api::Broadcast
