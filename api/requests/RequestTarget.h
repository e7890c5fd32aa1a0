#pragma once

#include <QByteArray>
#include <QString>

namespace Corvane::Api::Requests {

// The one encoding step between a built request URL and the wire. The request builders
// leave "%" and a few other characters in their values (search texts arrive encoded);
// what goes out, and what the signature covers, is the result of this step, done once.
class RequestTarget {
public:
    RequestTarget() = delete;

    // The URL as it goes on the wire. Scheme and authority (up to the first "/" after
    // "://") stay as written; in the rest, a "%" followed by two hex digits stays as it is
    // (its letter case too), and every other byte that a URL cannot carry literally is
    // percent-encoded in upper case: blanks and control characters, a bare "%",
    // '"', "#", "<", ">", "[", "\", "]", "^", "`", "{", "|", "}" and the UTF-8 bytes of
    // non-ASCII characters. Letters, digits, "-._~", "!$&'()*+,;=", ":", "@", "/" and "?"
    // stay. Encoding the result again changes nothing.
    static QByteArray Encode(const QString& url);
};

} // namespace Corvane::Api::Requests
