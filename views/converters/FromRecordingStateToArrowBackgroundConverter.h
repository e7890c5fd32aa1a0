#pragma once

#include "views/converters/FromRecordingStateToValueConverter.h"

#include <QColor>

namespace Corvane::Views {

// FromRecordingStateToValueConverter whose outputs are a brush colour.
class FromRecordingStateToArrowBackgroundConverter : public FromRecordingStateToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromRecordingStateToArrowBackgroundConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
