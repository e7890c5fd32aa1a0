/*
 * Passes QColor to the recording state mapping, so its outputs are handled as colours.
 */
#include "views/converters/FromRecordingStateToArrowBackgroundConverter.h"

namespace Corvane::Views {

FromRecordingStateToArrowBackgroundConverter::FromRecordingStateToArrowBackgroundConverter(QObject* parent)
    : FromRecordingStateToValueConverter(QMetaType::fromType<QColor>(), parent)
{
}

} // namespace Corvane::Views
