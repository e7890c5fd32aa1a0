#pragma once

#include "common/crypto/CryptografyWorker.h"

#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Api::Requests {

// The three signed header values of a request. The time stamp of the last
// "X-QRT-Timestamp" value is kept for the "Authorization" value that follows it, so a
// caller asks for them in that order and one request at a time.
class AuthorizationHeaders {
public:
    explicit AuthorizationHeaders(std::shared_ptr<const Common::CryptografyWorker> cryptografyWorker);

    // "X-QRT-Timestamp", "X-QRT-UID" or "Authorization" (exact names); "" for any other.
    // The signature is a null text when the URL cannot be signed (no text after ".com",
    // or a signing key that is not Base64): such a request must not go out.
    QString GetHeaderByName(const QString& headerName, const QString& serverPath);

    // What is signed of a URL: the text after its first ".com" up to the next one;
    // "" for an empty URL, none when there is no such text.
    static std::optional<QString> GetCurrentPath(const QString& serverPath);
    // "KVB WEB0001:" + Base64 HMAC-SHA1 of path + timestamp + uid under the Base64 key.
    static QString Signature(const Common::CryptografyWorker& worker, const QString& path, const QString& timestamp,
                             const QString& userUid, const QString& securityKey);

    // A new GUID text in the form of the installation's ids (lower-case hex, no braces).
    static QString GenerateUid();

private:
    QString GetCurrentTimestamp();

    std::shared_ptr<const Common::CryptografyWorker> cryptografyWorker;
    QString timestamp = QStringLiteral("");
};

} // namespace Corvane::Api::Requests
