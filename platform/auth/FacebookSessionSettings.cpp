/*
 * Builds the sign-in settings from two layers, the local settings first and the packaged
 * configuration behind them, and judges whether a sign-in can start with them. configured() does
 * not validate the addresses; problem() does that when the flow starts.
 */
#include "platform/auth/FacebookSessionSettings.h"

#include "platform/package/ResourceMap.h"
#include "platform/storage/SettingsContainer.h"

#include <QHostAddress>

namespace Corvane::Platform {

namespace {

QString configuredText(const QString& key)
{
    // The test is for null, not empty: an empty text that is stored locally still hides the
    // packaged value.
    const QString local = SettingsContainer::local().text(key);
    if (!local.isNull())
        return local;
    return ResourceMap::named(QStringLiteral("CorvaneConfig")).getString(key);
}

bool isSafeEndpoint(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QHostAddress address(url.host());
    return url.host() == u"localhost" || (!address.isNull() && address.isLoopback());
}

} // namespace

FacebookSessionSettings FacebookSessionSettings::configured()
{
    FacebookSessionSettings settings;
    settings.appId = configuredText(QStringLiteral("FacebookAppId"));
    settings.authorizeUrl = QUrl(configuredText(QStringLiteral("FacebookAuthorizeUrl")));
    settings.tokenUrl = QUrl(configuredText(QStringLiteral("FacebookTokenUrl")));
    settings.shareUrl = QUrl(configuredText(QStringLiteral("FacebookShareUrl")));
    bool ok = false;
    // Missing, non-numeric, zero or negative text keeps the default of five minutes; "90000" gives
    // 90 seconds.
    const qint64 timeoutMs = SettingsContainer::local().text(QStringLiteral("FacebookLoginTimeoutMs")).toLongLong(&ok);
    if (ok && timeoutMs > 0)
        settings.timeout = std::chrono::milliseconds(timeoutMs);
    return settings;
}

// Reports the first problem found. shareUrl is left out because the sign-in does not use it;
// openFeedDialog() checks it itself.
QString FacebookSessionSettings::problem() const
{
    if (appId.isEmpty())
        return QStringLiteral("no application id is configured");
    if (!isSafeEndpoint(authorizeUrl))
        return QStringLiteral("the authorize address is not https: %1").arg(authorizeUrl.toDisplayString());
    if (!isSafeEndpoint(tokenUrl))
        return QStringLiteral("the token address is not https: %1").arg(tokenUrl.toDisplayString());
    return {};
}

} // namespace Corvane::Platform
