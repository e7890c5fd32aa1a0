#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Corvane::Platform {

class Hex {
public:
    // Two lower-case digits per byte.
    static QString encode(const QByteArray& bytes);
    // Pairs of digits (either case), nothing else; an odd length or a stray character gives nothing.
    static std::optional<QByteArray> decode(const QString& text);
    // The value of one hexadecimal digit (either case), -1 for any other character.
    static int digitValue(QChar c);
};

} // namespace Corvane::Platform
