#pragma once

#include <QString>

namespace Corvane::Common {

// The app's display strings by key.
class Localization {
public:
    Localization() = delete;

    // The text of the key; the empty text for a key the app's strings lack.
    static QString GetString(const QString& key);
};

} // namespace Corvane::Common
