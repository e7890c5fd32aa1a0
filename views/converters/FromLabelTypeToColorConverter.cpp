/*
 * Translates a style text to a skin key through a fixed table and returns the colour that this
 * converter's skin holds for that key.
 */
#include "views/converters/FromLabelTypeToColorConverter.h"

#include <QHash>
#include "views/converters/ConverterInput.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

FromLabelTypeToColorConverter::FromLabelTypeToColorConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromLabelTypeToColorConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Built on the first call and then shared by all instances; the match must be exact.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("radiohome"), QStringLiteral("Brush_NavigationMenu_radio_Background")},
        {QStringLiteral("podcasthome"), QStringLiteral("Brush_NavigationMenu_podcasts_Background")},
        {QStringLiteral("recordinghome"), QStringLiteral("Brush_NavigationMenu_music_Background")},
        {QStringLiteral("signinhome"), QStringLiteral("Brush_NavigationMenu_login_Background")},
    };
    const auto style = ConverterInput::text(value);
    // Unknown styles leave here, because the lookup below would otherwise pass an empty key to the
    // skin.
    if (!style || !keys.contains(*style))
        return value;
    return Skin::forObject(this).color(keys.value(*style));
}

} // namespace Corvane::Views
