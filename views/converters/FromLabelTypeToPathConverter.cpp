/*
 * Translates a style text to an icon key through a fixed table and returns what this converter's
 * skin holds for that key.
 */
#include "views/converters/FromLabelTypeToPathConverter.h"

#include <QHash>
#include "views/converters/ConverterInput.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

FromLabelTypeToPathConverter::FromLabelTypeToPathConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromLabelTypeToPathConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Built once, on the first call, and only read afterwards.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("radiohome"), QStringLiteral("ic_tab_radio")},
        {QStringLiteral("podcasthome"), QStringLiteral("ic_tab_podcasts")},
        {QStringLiteral("recordinghome"), QStringLiteral("ic_tab_recordings")},
        {QStringLiteral("signinhome"), QStringLiteral("ic_login")},
    };
    const auto style = ConverterInput::text(value);
    // Tested before the lookup, so the skin is only asked for keys that the table lists.
    if (!style || !keys.contains(*style))
        return value;
    return Skin::forObject(this).icon(keys.value(*style));
}

} // namespace Corvane::Views
