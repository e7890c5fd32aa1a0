#pragma once

#include "views/converters/AgeConverter.h"

namespace Corvane::Views {

// AgeConverter under the name the other markup uses.
class FromIntToStringFormatAgeConverter : public AgeConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntToStringFormatAgeConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
