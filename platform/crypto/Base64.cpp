/*
 * Encodes through Qt and decodes strictly: length, padding and alphabet are checked before Qt's
 * decoder sees the text, and empty text gives an empty array.
 */
#include "platform/crypto/Base64.h"

namespace Corvane::Platform {

namespace {

bool isAlphabet(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}

} // namespace

QString Base64::encode(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

std::optional<QByteArray> Base64::decodeStrict(const QString& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    // Counts at most two trailing signs; one more stays in the range checked below and fails
    // there, so "A===" gives nothing.
    while (padding < 2 && padding < text.size() && text.at(text.size() - 1 - padding) == u'=')
        ++padding;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        if (!isAlphabet(text.at(i).unicode()))
            return std::nullopt;
    }
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

} // namespace Corvane::Platform
