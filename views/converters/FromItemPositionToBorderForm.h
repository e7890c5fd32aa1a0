#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The border of a grouped row by its place: a bottom line for FIRST and MIDDLE, none otherwise.
class FromItemPositionToBorderForm : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromItemPositionToBorderForm(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
