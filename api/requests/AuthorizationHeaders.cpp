/*
 * Produces the header values that identify and sign a request. The time stamp handed out is stored
 * and goes into the next signature, so both headers carry the same moment.
 */
#include "api/requests/AuthorizationHeaders.h"

#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"

#include <QStringList>
#include <QUuid>

#include <stdexcept>

namespace Corvane::Api::Requests {

AuthorizationHeaders::AuthorizationHeaders(std::shared_ptr<const Common::CryptografyWorker> worker)
    : cryptografyWorker(std::move(worker))
{
}

QString AuthorizationHeaders::GetHeaderByName(const QString& headerName, const QString& serverPath)
{
    if (headerName == QLatin1String("X-QRT-Timestamp"))
        return GetCurrentTimestamp();
    if (headerName == QLatin1String("X-QRT-UID"))
        return Common::LocalSettings::UserUid();
    if (headerName == QLatin1String("Authorization")) {
        const std::optional<QString> path = GetCurrentPath(serverPath);
        // A null text, unlike the "" for unknown names, tells the caller that signing failed.
        if (!path)
            return {};
        try {
            // Uses the stored time stamp: a fresh one would not match the header already handed
            // out.
            return Signature(*cryptografyWorker, *path, timestamp, Common::LocalSettings::UserUid(),
                             Common::LocalSettings::SecurityKey());
        } catch (const std::invalid_argument&) {
            return {};
        }
    }
    return QStringLiteral("");
}

std::optional<QString> AuthorizationHeaders::GetCurrentPath(const QString& serverPath)
{
    if (serverPath.isEmpty())
        return QStringLiteral("");
    // The server cuts the same way, so a second ".com" (say in a searched address)
    // ends the signed text there.
    const QStringList segments = serverPath.split(QStringLiteral(".com"), Qt::SkipEmptyParts);
    // "host.com/a?q=b.com/c" splits into "host", "/a?q=b" and "/c", and the second is signed.
    // "host.com" leaves one segment and so no path.
    if (segments.size() < 2)
        return std::nullopt;
    return segments[1];
}

QString AuthorizationHeaders::Signature(const Common::CryptografyWorker& worker, const QString& path,
                                        const QString& timestamp, const QString& userUid, const QString& securityKey)
{
    // The three parts are joined without separators, in this order; changing either changes the
    // signature.
    return QStringLiteral("KVB WEB0001:") + worker.CryptToHmacSHA1(path + timestamp + userUid, securityKey);
}

QString AuthorizationHeaders::GenerateUid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString AuthorizationHeaders::GetCurrentTimestamp()
{
    const qint64 seconds = Platform::Clock::current().utcNow().toSecsSinceEpoch();
    timestamp = QString::number(static_cast<qint32>(seconds));
    return timestamp;
}

} // namespace Corvane::Api::Requests
