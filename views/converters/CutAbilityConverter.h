#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The empty text, whatever the value.
class CutAbilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CutAbilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
