#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Corvane::Platform {

// Standard Base64 with padding.
class Base64 {
public:
    static QString encode(const QByteArray& bytes);
    // Accepts only canonical padded text of the standard alphabet, no white space;
    // anything else gives nothing.
    static std::optional<QByteArray> decodeStrict(const QString& text);
};

} // namespace Corvane::Platform
