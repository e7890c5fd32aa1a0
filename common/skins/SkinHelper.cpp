/*
 * Loads the packaged skins on first use and answers lookups by key. The getters go through
 * LoadSkins, which fills the shared list and default skin under one mutex, and then take the lock
 * again to copy a pointer out. The list is const once published, so it can be walked without the
 * lock, but its Skin objects are shared by all callers.
 */
#include "common/skins/SkinHelper.h"

#include "common/json/JsonObject.h"
#include "common/json/ObjectConverter.h"
#include "platform/package/PackageFiles.h"

namespace Corvane::Shared {

using Common::Skins::Skin;
using Platform::PackageFiles;

std::mutex SkinHelper::readFileLock;
std::shared_ptr<const SkinHelper::SkinList> SkinHelper::skinList;
std::shared_ptr<Skin> SkinHelper::defaultSkin;

void SkinHelper::LoadSkins()
{
    std::lock_guard lock(readFileLock);
    // Tested under the lock: two first callers load the file once.
    if (skinList)
        return;
    // A file that can't be read gives an empty list, not a null one, so it still counts as loaded
    // and isn't tried again.
    auto list = std::make_shared<const SkinList>(ReadFromDefaultFile(QStringLiteral("ms-appx:///Skins.json")));
    if (auto marked = FirstDefault(*list))
        defaultSkin = std::move(marked);
    skinList = std::move(list);
}

std::shared_ptr<Skin> SkinHelper::FirstDefault(const SkinList& list)
{
    for (const auto& skin : list) {
        if (skin && skin->isDefault)
            return skin;
    }
    return nullptr;
}

SkinHelper::SkinList SkinHelper::ReadFromDefaultFile(const QString& fileName)
{
    const auto text = PackageFiles::read(fileName);
    return text ? ParseSkinList(*text) : SkinList();
}

SkinHelper::SkinList SkinHelper::ParseSkinList(const QByteArray& text)
{
    SkinList result;
    const auto elements = Common::JsonObject::arrayElements(QString::fromUtf8(text));
    if (!elements)
        return result;
    // Reading ends at the first entry that is no skin; the ones before it stay.
    for (const QString& element : *elements) {
        // Turns away elements such as null or a number before they reach the converter: a skin,
        // null, a skin yields just the first.
        if (!element.startsWith(QLatin1Char('{')))
            break;
        auto skin = Common::ObjectConverter::Deserialize<Skin>(element);
        if (!skin)
            break;
        result.append(std::move(skin));
    }
    return result;
}

std::shared_ptr<Skin> SkinHelper::GetSkin(const QString& appThemeStyle)
{
    const auto list = GetSkinList();
    for (const auto& skin : *list) {
        if (skin && skin->key == appThemeStyle)
            return skin;
    }
    return GetDefaultSkin();
}

std::shared_ptr<Skin> SkinHelper::GetDefaultSkin()
{
    // LoadSkins must return before the lock is taken here: the mutex is not recursive, and holding
    // it across the call would deadlock.
    LoadSkins();
    std::lock_guard lock(readFileLock);
    return defaultSkin;
}

std::shared_ptr<const SkinHelper::SkinList> SkinHelper::GetSkinList()
{
    LoadSkins();
    std::lock_guard lock(readFileLock);
    return skinList;
}

QString SkinHelper::ResourceDirectorySource(const QString& appThemeStyle)
{
    return QStringLiteral("ms-appx:///Skins/") + appThemeStyle + QStringLiteral("Tomble") + QStringLiteral(".xaml");
}

QUrl SkinHelper::GetResourceDirectory(const QString& appThemeStyle)
{
    if (appThemeStyle == u"Dark" || appThemeStyle == u"Light")
        return QUrl();
    const QString source = ResourceDirectorySource(appThemeStyle);
    if (!PackageFiles::exists(source))
        return QUrl();
    return PackageFiles::resourceUrl(source);
}

} // namespace Corvane::Shared
