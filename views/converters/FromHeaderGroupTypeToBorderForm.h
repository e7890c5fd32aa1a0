#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A home group's header lines as a border thickness, by its header item's header type: both
// lines (0,1,0,1), top (0,1,0,0), bottom (0,0,0,1); no line, empty space, any other type, a
// group without header item and any other value give no border.
class FromHeaderGroupTypeToBorderForm : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromHeaderGroupTypeToBorderForm(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
