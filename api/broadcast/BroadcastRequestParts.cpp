/*
 * Builds the pieces from which browse requests are put together and sends the finished request.
 * The value functions share one percent-encoder and differ only in the characters they let
 * through. The language, tile and landscape parts are read from the settings and the current app
 * services at each call, so the same arguments can give different text later.
 */
#include "api/broadcast/BroadcastRequestParts.h"

#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "common/device/Helper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"

#include <stdexcept>

namespace Corvane::Api::Broadcast {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Encodes byte by byte over UTF-8, so "é" becomes "%C3%A9". The range test comes before keep:
// blanks, control characters and non-ASCII bytes are encoded whatever keep says. A null value
// stays null.
template <typename Keep> QString percentEncoded(const QString& value, Keep keep)
{
    if (value.isNull())
        return QString();
    const QByteArray utf8 = value.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and
        // give a wrong index into HexDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && keep(byte)) {
            out.append(QLatin1Char(c));
        } else {
            out.append(u'%');
            out.append(QLatin1Char(HexDigits[byte >> 4]));
            out.append(QLatin1Char(HexDigits[byte & 0x0F]));
        }
    }
    return out;
}

} // namespace

QString BroadcastRequestParts::FirstServer(const std::optional<QStringList>& servers)
{
    if (!servers || servers->isEmpty())
        throw std::out_of_range("the discovered server list is empty");
    return servers->first();
}

QString BroadcastRequestParts::SessionPrefix(const std::optional<QStringList>& servers, const QString& sessionId)
{
    return SessionPrefix(FirstServer(servers), sessionId);
}

QString BroadcastRequestParts::SessionPrefix(const QString& server, const QString& sessionId)
{
    // Only the session id is encoded; the server and the version enter as they are. An id "a?b"
    // becomes "a%3Fb", so it cannot start the query early.
    return QStringLiteral("https://") + server + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + PathValue(sessionId);
}

QString BroadcastRequestParts::QueryValue(const QString& value)
{
    // "a&b=c" becomes "a%26b%3Dc" and stays one value. "%20" passes unchanged, so a bare "%" is
    // not escaped either.
    return percentEncoded(value, [](unsigned char c) { return c != '&' && c != '#' && c != '?' && c != '='; });
}

QString BroadcastRequestParts::PathValue(const QString& value)
{
    return percentEncoded(value, [](unsigned char c) { return c != '#' && c != '?'; });
}

QString BroadcastRequestParts::NavigationPath(const QString& path)
{
    return percentEncoded(path, [](unsigned char c) { return c != '#'; });
}

QString BroadcastRequestParts::GeoValue(const QString& value)
{
    // "%" is not in this set, so a value that is already encoded gets encoded again: "%20" becomes
    // "%2520".
    return percentEncoded(value, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~';
    });
}

QString BroadcastRequestParts::Country(const QString& countryCode)
{
    // Only a null code is refused; an empty one passes and gives an empty value.
    if (countryCode.isNull())
        throw std::invalid_argument("the geo data holds no country");
    return GeoValue(countryCode.toUpper());
}

QString BroadcastRequestParts::LanguagePart(bool strict)
{
    const QString inUse = Common::ApplicationSettings::IsPodcastSecondaryLanguageInUse();
    // Without strict, a missing setting simply fails the comparison with "1" below, and only the
    // primary language is sent.
    if (strict && inUse.isNull())
        throw std::invalid_argument("the secondary podcast language setting is missing");
    QString part = QStringLiteral("&primaryLanguage=")
        + QueryValue(Common::ApplicationSettings::PodcastPrimaryLanguage());
    if (inUse == QLatin1String("1"))
        part += QStringLiteral("&secondaryLanguage=")
            + QueryValue(Common::ApplicationSettings::PodcastSecondaryLanguage());
    return part;
}

bool BroadcastRequestParts::IsLandscape() { return AppServices::current().isLandscape(); }

void BroadcastRequestParts::SetLandscapeProbe(std::function<bool()> probe)
{
    // The probe goes to the same services object that IsLandscape asks, so it holds for whichever
    // services are current at this call.
    AppServices::current().setLandscapeProbe(std::move(probe));
}

QString BroadcastRequestParts::LandscapeText()
{
    return IsLandscape() ? QStringLiteral("true") : QStringLiteral("false");
}

QString BroadcastRequestParts::TilePart(qint32 tileCountDivider)
{
    const QString tileMode = Common::Helper::GetTilemodeStatus();
    // Either condition alone drops the whole part, so the three parameters appear together or not
    // at all.
    if (tileCountDivider == -1 || tileMode.isEmpty())
        return QStringLiteral("");
    return QStringLiteral("&tilemode=") + tileMode + QStringLiteral("&tilecountdivider=")
        + QString::number(tileCountDivider) + QStringLiteral("&landscape=") + LandscapeText();
}

QCoro::Task<QString> BroadcastRequestParts::Send(Common::HttpRequestSpace space, Common::HttpRequestType type,
                                                 QString url, QString host, QString body)
{
    // The strings are taken by value, so the coroutine owns them while it is suspended and the
    // caller's own may be gone by then. Each is moved on because it is not used again here.
    const Requests::HttpResponse response = co_await Requests::Connector::SendRequest(space, type, std::move(url),
                                                                                      std::move(host), std::move(body));
    co_return response.JsonData;
}

} // namespace Corvane::Api::Broadcast
