#pragma once

#include "common/RequestKinds.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Corvane::Api::Broadcast {

// The parts every browse request shares: the session prefix, how values enter the URL,
// the language and tile parts, and the one way out through the connector.
class BroadcastRequestParts {
public:
    BroadcastRequestParts() = delete;

    // "https://" + server + "/" + API version + "/" + session id; the server is the first
    // of the list, and an empty (or missing) list is an out-of-range error.
    static QString SessionPrefix(const std::optional<QStringList>& servers, const QString& sessionId);
    static QString SessionPrefix(const QString& server, const QString& sessionId);
    static QString FirstServer(const std::optional<QStringList>& servers);

    // A value inside a query: "&", "#", "?", "=", blanks, control characters and
    // non-ASCII are percent-encoded (UTF-8); "%" stays, as search texts come encoded.
    static QString QueryValue(const QString& value);
    // A value inside the path: the same, but "&" and "=" stay.
    static QString PathValue(const QString& value);
    // A navigation path of the server's (path and maybe query): only "#", blanks,
    // control characters and non-ASCII are encoded.
    static QString NavigationPath(const QString& path);
    // A geo value: everything but letters, digits, "-", ".", "_" and "~" is encoded.
    static QString GeoValue(const QString& value);
    // The country upper-cased and geo-encoded; a missing country is an error.
    static QString Country(const QString& countryCode);

    // "&primaryLanguage=" + the setting, then "&secondaryLanguage=" + the second setting
    // when the in-use setting is exactly "1". strict: a missing in-use setting is an error.
    static QString LanguagePart(bool strict);
    // "&tilemode=" + mode + "&tilecountdivider=" + divider + "&landscape=" + "true"/"false",
    // or "" without a divider (-1) or in the list layout.
    static QString TilePart(qint32 tileCountDivider);
    static QString LandscapeText();
    // Whether the app's view is landscape (AppServices::isLandscape of the current services);
    // the probe replaces the platform's view (tests), an empty one restores it.
    static bool IsLandscape();
    static void SetLandscapeProbe(std::function<bool()> probe);

    // Sends on the given lane and yields the answer's text as it came ("" for none).
    static QCoro::Task<QString> Send(Common::HttpRequestSpace space, Common::HttpRequestType type, QString url,
                                     QString host, QString body = QString());
};

} // namespace Corvane::Api::Broadcast
