/*
 * Converts bytes to hexadecimal text and back; decode reads two characters per byte through
 * digitValue and gives up at the first bad pair.
 */
#include "platform/crypto/Hex.h"

namespace Corvane::Platform {

int Hex::digitValue(QChar digit)
{
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

QString Hex::encode(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

std::optional<QByteArray> Hex::decode(const QString& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    // Needs no fill: the loop writes each byte before the array is returned.
    QByteArray result(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text.at(i));
        const int low = digitValue(text.at(i + 1));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "a5" gives 10 * 16 + 5 = 165, the byte 0xA5.
        result[i / 2] = static_cast<char>(high * 16 + low);
    }
    return result;
}

} // namespace Corvane::Platform
