#pragma once

#include "views/converters/NullToValueConverter.h"

namespace Corvane::Views {

// NullToValueConverter whose outputs are a double.
class FromNullToDoubleConverter : public NullToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromNullToDoubleConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
