/*
 * Picks one of two placeholder icons from the playback type and reads it from this converter's
 * skin.
 */
#include "views/converters/FromPlaybackTypeToPlaceholderConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

FromPlaybackTypeToPlaceholderConverter::FromPlaybackTypeToPlaceholderConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromPlaybackTypeToPlaceholderConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // An empty optional compares unequal to 2, so absent input gets the station icon.
    const bool episode = ConverterInput::int32(value) == 2;
    return Skin::forObject(this).icon(episode ? QStringLiteral("ic_placeholder_podcast") : QStringLiteral("ic_placeholder_radioStation"));
}

} // namespace Corvane::Views
