/*
 * Turns a theme style into a palette and offers it in two ways: property maps for markup bindings,
 * and lookups by key that read m_palette directly. load refills the palette and then copies its
 * colours and sizes into the maps, so m_appThemeStyle has to be set before it runs. Icons do not
 * depend on the style and are filled once, in the constructor.
 */
#include "views/skin/Skin.h"

#include "common/settings/LocalSettings.h"
#include "common/skins/SkinHelper.h"
#include "platform/package/PackageFiles.h"
#include "views/skin/IconSet.h"
#include "views/skin/PaletteReader.h"
#include "views/skin/SkinFileReader.h"

#include <QQmlEngine>

namespace Corvane::Views {

using Common::Skins::ApplicationTheme;
using Shared::SkinHelper;

Skin::Skin(const QString& appThemeStyle, QObject* parent)
    : QObject(parent)
    , m_appThemeStyle(appThemeStyle)
    , m_colors(new QQmlPropertyMap(this))
    , m_sizes(new QQmlPropertyMap(this))
    , m_icons(new QQmlPropertyMap(this))
{
    const auto& icons = IconSet::packaged();
    for (auto it = icons.begin(); it != icons.end(); ++it)
        m_icons->insert(it.key(), it.value());
    // Runs last because it writes into the maps made in the initializer list.
    load();
}

Skin* Skin::create(QQmlEngine*, QJSEngine*)
{
    return new Skin(Common::LocalSettings::AppThemeStyle());
}

const Skin& Skin::forObject(const QObject* object)
{
    // A null object and an object without an engine both take the fallback below.
    // singletonInstance makes the engine's skin if markup has not used it yet.
    if (auto* engine = object ? qmlEngine(object) : nullptr) {
        const int typeId = qmlTypeId("Corvane.Views", 1, 0, "Skin");
        if (auto* skin = engine->singletonInstance<Skin*>(typeId))
            return *skin;
    }
    // Built on the first call that needs it and then shared; a later style change on an engine's
    // skin does not reach it.
    static const Skin fallback(QStringLiteral("Light"));
    return fallback;
}

void Skin::SetAppThemeStyle(const QString& appThemeStyle)
{
    m_appThemeStyle = appThemeStyle;
    // The palette is replaced before skinChanged goes out, so handlers that read dark or call
    // color get the new values.
    load();
    Q_EMIT skinChanged();
}

void Skin::load()
{
    std::shared_ptr<Common::Skins::Skin> named;
    for (const auto& skin : *SkinHelper::GetSkinList()) {
        if (skin && skin->key == m_appThemeStyle) {
            named = skin;
            break;
        }
    }
    const bool dark = !named || named->GetApplicationTheme() != ApplicationTheme::Light;
    m_palette = PaletteReader::packaged(dark);
    if (named && !SkinHelper::GetResourceDirectory(named->key).isEmpty()) {
        // The overlay replaces base colours key by key: with base keys A and B and a file that
        // gives only B, A keeps its base colour. A file that cannot be read leaves the base
        // palette as it is.
        if (const auto file = Platform::PackageFiles::read(SkinHelper::ResourceDirectorySource(named->key))) {
            const auto overlay = SkinFileReader::readColors(*file);
            for (auto it = overlay.begin(); it != overlay.end(); ++it)
                m_palette.colors.insert(it.key(), it.value());
        }
    }
    QVariantHash colors;
    for (auto it = m_palette.colors.begin(); it != m_palette.colors.end(); ++it)
        colors.insert(it.key(), it.value());
    m_colors->insert(colors);
    QVariantHash sizes;
    for (auto it = m_palette.sizes.begin(); it != m_palette.sizes.end(); ++it)
        sizes.insert(it.key(), it.value());
    m_sizes->insert(sizes);
}

QColor Skin::color(const QString& key) const
{
    return m_palette.colors.value(key);
}

double Skin::size(const QString& key) const
{
    return m_palette.sizes.value(key, 0.0);
}

Thickness Skin::thickness(const QString& key) const
{
    return m_palette.thicknesses.value(key);
}

QString Skin::icon(const QString& key) const
{
    return IconSet::packaged().value(key);
}

} // namespace Corvane::Views
