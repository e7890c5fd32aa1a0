#pragma once

#include "common/skins/Skin.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <mutex>

namespace Corvane::Shared {

// The packaged skin list, read once per process.
class SkinHelper {
public:
    using SkinList = QList<std::shared_ptr<Common::Skins::Skin>>;

    // The first skin whose key equals the name (exact), else the default skin;
    // null when the list has neither.
    static std::shared_ptr<Common::Skins::Skin> GetSkin(const QString& appThemeStyle);
    // The first entry marked default; null when none is.
    static std::shared_ptr<Common::Skins::Skin> GetDefaultSkin();
    static std::shared_ptr<const SkinList> GetSkinList();
    // The packaged theme file of a skin other than "Light" and "Dark"; an empty URL
    // when the skin has none (the app then keeps its own resources).
    static QUrl GetResourceDirectory(const QString& appThemeStyle);
    // The package address of that theme file.
    static QString ResourceDirectorySource(const QString& appThemeStyle);
    // The entries of a JSON array of skins, in order; reading stops at the first
    // element that is not a valid skin and keeps those before it.
    static SkinList ParseSkinList(const QByteArray& text);
    // The first entry marked default, or null.
    static std::shared_ptr<Common::Skins::Skin> FirstDefault(const SkinList& list);

private:
    static void LoadSkins();
    static SkinList ReadFromDefaultFile(const QString& fileName);

    static std::mutex readFileLock;
    static std::shared_ptr<const SkinList> skinList;
    static std::shared_ptr<Common::Skins::Skin> defaultSkin;
};

} // namespace Corvane::Shared
