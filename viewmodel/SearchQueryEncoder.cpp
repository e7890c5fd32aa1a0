/*
 * Percent-encodes a search text over its UTF-8 bytes, leaving no character as typed.
 */
#include "viewmodel/SearchQueryEncoder.h"

namespace Corvane::ViewModel {

QString SearchQueryEncoder::Encode(const QString& text)
{
    if (text.isNull())
        return QString();
    static constexpr char digits[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString encoded;
    // Each byte gives three characters: "é" is the bytes C3 A9 and becomes "%C3%A9", six
    // characters.
    encoded.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        encoded.append(u'%');
        encoded.append(QLatin1Char(digits[byte >> 4]));
        encoded.append(QLatin1Char(digits[byte & 0x0F]));
    }
    return encoded;
}

} // namespace Corvane::ViewModel
