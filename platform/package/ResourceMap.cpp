/*
 * Loads flat JSON objects from the package into key-to-text maps, one for each name, and keeps
 * them until the program ends. A map is built under a lock on first request and not changed
 * afterwards, so callers can hold the reference and look up keys without locking.
 */
#include "platform/package/ResourceMap.h"

#include "platform/package/PackageFiles.h"

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <mutex>

namespace Corvane::Platform {

namespace {

const QString kStringsMap = QStringLiteral("Resources");

QString uriOf(const QString& mapName)
{
    if (mapName == kStringsMap)
        return QStringLiteral("ms-appx:///Strings/en-US/Resources.json");
    return QStringLiteral("ms-appx:///Config/") + mapName + QStringLiteral(".json");
}

} // namespace

const ResourceMap& ResourceMap::named(const QString& mapName)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<ResourceMap>> maps;
    std::lock_guard lock(mutex);
    // A new name gets a null pointer here, which marks it as not loaded yet. A map whose file is
    // missing or malformed is still stored, so it stays empty and is not read again.
    auto& entry = maps[mapName];
    if (!entry)
        entry.reset(new ResourceMap(uriOf(mapName)));
    return *entry;
}

const ResourceMap& ResourceMap::strings() { return named(kStringsMap); }

ResourceMap::ResourceMap(const QString& packageUri)
{
    const auto content = PackageFiles::read(packageUri);
    if (!content)
        return;
    rapidjson::Document document;
    document.Parse(content->constData(), static_cast<size_t>(content->size()));
    if (document.HasParseError() || !document.IsObject())
        return;
    for (const auto& member : document.GetObject()) {
        if (!member.value.IsString())
            continue;
        m_values.insert(QString::fromUtf8(member.name.GetString(), member.name.GetStringLength()),
                        QString::fromUtf8(member.value.GetString(), member.value.GetStringLength()));
    }
}

QString ResourceMap::getString(const QString& key) const { return m_values.value(key, QString(QLatin1String(""))); }

// Tells a missing key from one whose text is empty, which getString() alone cannot do.
bool ResourceMap::contains(const QString& key) const { return m_values.contains(key); }

} // namespace Corvane::Platform
