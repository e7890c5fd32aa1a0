/*
 * Picks one of two station colours from the player state and reads it from this converter's skin.
 */
#include "views/converters/FromPlaybackStatusToColorConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

FromPlaybackStatusToColorConverter::FromPlaybackStatusToColorConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromPlaybackStatusToColorConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Input without an integer becomes 0, which is none of the three playing states and so gives
    // the NotPlaying colour.
    const auto state = ConverterInput::int32(value).value_or(0);
    const bool playing = state == 201 || state == 202 || state == 203;
    return Skin::forObject(this).color(playing ? QStringLiteral("Brush_Station_Foreground_Playing")
                                               : QStringLiteral("Brush_Station_Foreground_NotPlaying"));
}

} // namespace Corvane::Views
