/*
 * Passes qint32 to the playback state mapping as the type for its five outputs.
 */
#include "views/converters/FromPlaybackStateToOpacityConverter.h"

namespace Corvane::Views {

FromPlaybackStateToOpacityConverter::FromPlaybackStateToOpacityConverter(QObject* parent)
    : FromPlaybackStateToValueConverter(QMetaType::fromType<qint32>(), parent)
{
}

} // namespace Corvane::Views
