#pragma once

#include <QByteArray>

namespace Corvane::Platform {

// Keyed hashing as RFC 2104 defines it; keys of any length.
class Hmac {
public:
    static QByteArray sha1(const QByteArray& key, const QByteArray& data);
    static QByteArray sha256(const QByteArray& key, const QByteArray& data);
};

} // namespace Corvane::Platform
