/*
 * Computes keyed hashes through Qt and returns the raw digest, not hex text.
 */
#include "platform/crypto/Hmac.h"

#include <QMessageAuthenticationCode>

namespace Corvane::Platform {

QByteArray Hmac::sha1(const QByteArray& key, const QByteArray& data)
{
    // Qt takes the message first, then the key.
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha1);
}

QByteArray Hmac::sha256(const QByteArray& key, const QByteArray& data)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

} // namespace Corvane::Platform
