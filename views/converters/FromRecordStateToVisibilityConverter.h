/*
 * Declares a recording state mapping that differs from its base only in the output type.
 */
#pragma once

#include "views/converters/FromRecordingStateToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// FromRecordingStateToValueConverter whose outputs are a visibility.
class FromRecordStateToVisibilityConverter : public FromRecordingStateToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    // Takes only a parent, since the output type is fixed inside.
    explicit FromRecordStateToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
