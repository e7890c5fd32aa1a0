/*
 * Passes Visibility::Value to the playback state mapping as the type for its five outputs.
 */
#include "views/converters/FromPlaybackStateToVisibilityConverter.h"

namespace Corvane::Views {

FromPlaybackStateToVisibilityConverter::FromPlaybackStateToVisibilityConverter(QObject* parent)
    : FromPlaybackStateToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
