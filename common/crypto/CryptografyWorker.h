#pragma once

#include <QByteArray>
#include <QString>

namespace Corvane::Common {

// Keyed hashing of the app: the request signature and the anonymous account's
// password. No state; failures throw std::invalid_argument.
class CryptografyWorker {
public:
    CryptografyWorker() = default;

    // Base64 of the HMAC-SHA1 of the UTF-8 text under the key that the Base64 text
    // decodes to; a key that is not strict Base64 throws.
    QString CryptToHmacSHA1(const QString& inputText, const QString& inputKey) const;
    // Lower-case hex of the HMAC-SHA1 / HMAC-SHA256 of the bytes under the key bytes.
    QString CryptToHmacSHA1(const QByteArray& inputText, const QByteArray& inputKey) const;
    QString CryptToHmacSHA256(const QByteArray& inputText, const QByteArray& inputKey) const;

    // The password derived from a user name made of hex digits and hyphens ("SHA1" or
    // "SHA256"); the empty text for another algorithm name. A name whose digits do
    // not pair up into bytes throws.
    QString GenerateAnonymousPasswordFromUsername(const QString& username, const QString& algorithm) const;

    // The key of the password derivation: 64 hex digits from the packaged configuration.
    static QString AnonymousSecret();

private:
    static QByteArray UnhexLify(const QString& str);
    QString GeneratePasswordFromUsername(const QByteArray& usernameBytes, const QString& algorithm,
                                         const QString& secret) const;
};

} // namespace Corvane::Common
