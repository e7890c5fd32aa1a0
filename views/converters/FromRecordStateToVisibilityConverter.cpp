/*
 * Passes Visibility::Value to the recording state mapping as the type for its outputs.
 */
#include "views/converters/FromRecordStateToVisibilityConverter.h"

namespace Corvane::Views {

FromRecordStateToVisibilityConverter::FromRecordStateToVisibilityConverter(QObject* parent)
    : FromRecordingStateToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
