#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The cut-quality icon (path data) for a quality: lowest below 25, low to 49, high to 74,
// highest from 75.
class FromIntToPathConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntToPathConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
