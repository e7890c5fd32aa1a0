#pragma once

#include <QRegularExpression>
#include <QString>

namespace Corvane::Api::Broadcast {

// A browse navigation path in its short relative form: relative-path noise and the two
// home-view core paths removed, and every segment of a multi-segment path that holds
// anything but letters, digits, blanks, "_" and "-" percent-encoded byte by byte.
class BroadcastUrlChecker {
public:
    static constexpr const char* PODCAST_CORE_PATH_SLASH = "/broadcast/podcast/browse/HomeView/";
    static constexpr const char* RADIO_CORE_PATH_SLASH = "/broadcast/radio/browse/HomeView/";
    static constexpr const char* PODCAST_CORE_PATH = "broadcast/podcast/browse/HomeView/";
    static constexpr const char* RADIO_CORE_PATH = "broadcast/radio/browse/HomeView/";

    BroadcastUrlChecker();

    QString CheckUrl(const QString& url) const;

private:
    QString CheckOnRegex(const QString& inputPart) const;

    const QRegularExpression regex;
};

} // namespace Corvane::Api::Broadcast
