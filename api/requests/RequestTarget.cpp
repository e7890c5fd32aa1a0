#include "api/requests/RequestTarget.h"

#include <string_view>

namespace Corvane::Api::Requests {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool staysLiteral(unsigned char c)
{
    // Unreserved, sub-delimiters and the separators a path and query may hold as they are.
    static constexpr std::string_view kept = "-._~!$&'()*+,;=:@/?";
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return kept.find(char(c)) != std::string_view::npos;
}

// Where the target starts: the first "/" after "://", or the end when there is none.
qsizetype targetStart(const QByteArray& utf8)
{
    const qsizetype scheme = utf8.indexOf("://");
    const qsizetype from = scheme < 0 ? 0 : scheme + 3;
    const qsizetype slash = utf8.indexOf('/', from);
    return slash < 0 ? utf8.size() : slash;
}

} // namespace

QByteArray RequestTarget::Encode(const QString& url)
{
    const QByteArray utf8 = url.toUtf8();
    const qsizetype start = targetStart(utf8);
    QByteArray out = utf8.left(start);
    out.reserve(utf8.size() + 16);
    for (qsizetype i = start; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' && i + 2 < utf8.size() && isHex(utf8[i + 1]) && isHex(utf8[i + 2])) {
            out.append(c);
        } else if (c != '%' && staysLiteral(byte)) {
            out.append(c);
        } else {
            out.append('%');
            out.append(HexDigits[byte >> 4]);
            out.append(HexDigits[byte & 0x0F]);
        }
    }
    return out;
}

} // namespace Corvane::Api::Requests
