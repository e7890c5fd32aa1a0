#pragma once

#include "views/converters/FromUnitTypeToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// FromUnitTypeToValueConverter whose outputs are a visibility.
class FromUnitTypeToVisibilityConverter : public FromUnitTypeToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromUnitTypeToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
