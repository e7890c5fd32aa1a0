#pragma once

#include "views/converters/BoolToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// BoolToValueConverter whose outputs are a visibility.
class FromBoolToVisibilityConverter : public BoolToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromBoolToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
