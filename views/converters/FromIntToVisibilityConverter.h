#pragma once

#include "views/converters/IntToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// IntToValueConverter whose outputs are a visibility.
class FromIntToVisibilityConverter : public IntToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
