#pragma once

#include "views/converters/IntToValueConverter.h"

namespace Corvane::Views {

// IntToValueConverter whose outputs are a text.
class FromIntToStringConverter : public IntToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntToStringConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
