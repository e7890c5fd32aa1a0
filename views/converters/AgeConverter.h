#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A whole number of seconds as "mm:ss" (hours not shown); anything else gives the empty text.
class AgeConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AgeConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
