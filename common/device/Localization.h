#pragma once

#include <QString>

namespace Corvane::Common {

// The app's display strings by key.
class Localization {
public:
    Localization() = delete;

    // The text of the key; the empty text for a key the app's strings lack.
    static QString GetString(const QString& key);

    // For tests: the key reads as `text` instead of the packaged string; a null text restores
    // the packaged one.
    static void OverrideForTesting(const QString& key, const QString& text);
};

} // namespace Corvane::Common
