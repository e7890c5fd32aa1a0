/*
 * Computes HMACs for request signing and derives the anonymous password from a user name. The
 * derivation strips hyphens, turns the hex digits into bytes, decodes the packaged secret the same
 * way and hands both to the byte overload of the chosen hash. Signing takes the text overload
 * instead, whose key is Base64.
 */
#include "common/crypto/CryptografyWorker.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"
#include "platform/package/ResourceMap.h"

#include <stdexcept>

namespace Corvane::Common {

using Platform::Base64;
using Platform::Hex;
using Platform::Hmac;

// Differs from the byte overload in its output as well as its key: this one returns Base64, the
// other hex. The argument types alone pick the overload.
QString CryptografyWorker::CryptToHmacSHA1(const QString& inputText, const QString& inputKey) const
{
    const auto key = Base64::decodeStrict(inputKey);
    if (!key)
        throw std::invalid_argument("signing key is not Base64");
    return Base64::encode(Hmac::sha1(*key, inputText.toUtf8()));
}

QString CryptografyWorker::CryptToHmacSHA1(const QByteArray& inputText, const QByteArray& inputKey) const
{
    return Hex::encode(Hmac::sha1(inputKey, inputText));
}

QString CryptografyWorker::CryptToHmacSHA256(const QByteArray& inputText, const QByteArray& inputKey) const
{
    return Hex::encode(Hmac::sha256(inputKey, inputText));
}

QString CryptografyWorker::GenerateAnonymousPasswordFromUsername(const QString& username,
                                                                 const QString& algorithm) const
{
    QString digits = username;
    // Hyphens go before pairing, so their positions do not matter: "0a-1f" and "0-a1f" both give
    // the bytes 0A and 1F.
    digits.remove(u'-');
    return GeneratePasswordFromUsername(UnhexLify(digits), algorithm, AnonymousSecret());
}

QString CryptografyWorker::AnonymousSecret()
{
    return Platform::ResourceMap::named(QStringLiteral("CorvaneConfig")).getString(QStringLiteral("AnonymousSecret"));
}

// Each pair of characters is one byte; blanks around the digits of a pair are allowed.
QByteArray CryptografyWorker::UnhexLify(const QString& str)
{
    if (str.size() % 2 != 0)
        throw std::invalid_argument("hex text of odd length");
    // The buffer starts uninitialized; the loop fills every byte or throws before the result is
    // returned.
    QByteArray result(str.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < str.size(); i += 2) {
        const QString pair = str.mid(i, 2).trimmed();
        int value = 0;
        for (const QChar c : pair) {
            const int digit = Hex::digitValue(c);
            if (digit < 0)
                throw std::invalid_argument("not a hex digit pair");
            // For "1f" value goes 0, 1, then 1 * 16 + 15 = 31. A pair such as " 5" is trimmed to
            // one digit and gives 5.
            value = value * 16 + digit;
        }
        // A pair of two blanks skips the digit loop and would otherwise be stored as a zero byte.
        if (pair.isEmpty())
            throw std::invalid_argument("not a hex digit pair");
        result[i / 2] = static_cast<char>(value);
    }
    return result;
}

QString CryptografyWorker::GeneratePasswordFromUsername(const QByteArray& usernameBytes, const QString& algorithm,
                                                        const QString& secret) const
{
    // Decoded before the algorithm is looked at, so a malformed secret throws even for an unknown
    // algorithm. The names below match exactly: "sha1" fits neither branch.
    const QByteArray key = UnhexLify(secret);
    if (algorithm == u"SHA1")
        return CryptToHmacSHA1(usernameBytes, key);
    if (algorithm == u"SHA256")
        return CryptToHmacSHA256(usernameBytes, key);
    return QString(QLatin1String(""));
}

} // namespace Corvane::Common
