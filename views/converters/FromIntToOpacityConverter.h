#pragma once

#include "views/converters/IntToValueConverter.h"

namespace Corvane::Views {

// IntToValueConverter whose outputs are a 32-bit integer.
class FromIntToOpacityConverter : public IntToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntToOpacityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
