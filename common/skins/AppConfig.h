#pragma once

#include <QString>

namespace Corvane::Common {

// The packaged configuration map "CorvaneConfig".
class AppConfig {
public:
    enum class keys { HockeyAppId = 0, AllowCuttedRecording = 1, AppWinAppId = 2 };

    static AppConfig& Instance();

    // The map's text for the key; the empty text when the map lacks it.
    QString getString(keys key) const;
    // The text as a decimal 32-bit integer; throws std::invalid_argument otherwise.
    int getInteger(keys key) const;
    // False only for exactly "false" or "0".
    bool getBoolean(keys key) const;
    // The rule of getBoolean for a text.
    static bool IsTrueText(const QString& text);

private:
    AppConfig() = default;
    static QString nameOf(keys key);
};

} // namespace Corvane::Common
