/*
 * Reads typed settings out of one packaged resource map. A key becomes its entry name, the entry's
 * text is fetched, and the integer and boolean readers interpret that same text.
 */
#include "common/skins/AppConfig.h"

#include "platform/package/ResourceMap.h"

#include <stdexcept>

namespace Corvane::Common {

namespace {

const Platform::ResourceMap& configMap() { return Platform::ResourceMap::named(QStringLiteral("CorvaneConfig")); }

} // namespace

AppConfig& AppConfig::Instance()
{
    static AppConfig instance;
    return instance;
}

QString AppConfig::nameOf(keys key)
{
    switch (key) {
    case keys::HockeyAppId: return QStringLiteral("HockeyAppId");
    case keys::AllowCuttedRecording: return QStringLiteral("AllowCuttedRecording");
    case keys::AppWinAppId: return QStringLiteral("AppWinAppId");
    }
    return QString();
}

QString AppConfig::getString(keys key) const { return configMap().getString(nameOf(key)); }

// The whole text must parse in base 10: "42" gives 42, while "0x2A" and the empty text of a
// missing entry throw.
int AppConfig::getInteger(keys key) const
{
    const QString text = getString(key);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument("configuration value is not a decimal integer");
    return value;
}

bool AppConfig::getBoolean(keys key) const { return IsTrueText(getString(key)); }

// The comparison respects case, so "False" and "no" count as true, as does the empty text of a
// missing entry.
bool AppConfig::IsTrueText(const QString& text) { return !(text == u"false" || text == u"0"); }

} // namespace Corvane::Common
